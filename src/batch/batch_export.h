#pragma once
// Batch export: the (trimmed) sequences of many trace files written as text,
// each to a file of its own beside its trace or all of them to one file.
// Each file is read lightly, without a document.

#include "batch_common.h"
#include "batch_light_read.h"
#include "batch_overwrite.h"

#include "export/sequence_writer.h"

#include <QStringList>
#include <memory>
#include <optional>

class CBatchInputs;
class CFileReplacement;
class CVectorSeqs;

struct BatchExportSettings {
    ExportFormat format = ExportFormat::fasta; // "Export Format"
    QString extension = QStringLiteral(".fasta"); // of each file's output, with its dot
    ExportLayout layout;                       // "Export Block", "Export BPL", "Export Numbering"
    bool useFilename = false;                  // "Use filename"
    BatchTrimSettings trims;

    // The settings as they stand; the extension is the format's "Export Extension%d".
    static BatchExportSettings fromSettings();
};

// The bases o ... u-1 of a read that a batch export writes.
struct ExportedBases {
    int32_t first = 0;
    int32_t end = 0;
};

// Trims the read as the batch does: the file's trims, then vector, quality
// and fixed trims where each end is still open. A read stored
// reverse-complemented is trimmed in its sequencing direction; the range
// returned is on the calls as stored, which are left as they were.
ExportedBases exportedBases(ExportedRead& read, const BatchTrimSettings& trims, const CVectorSeqs& library);

// The one file that receives every sequence of a batch. It replaces the
// file of that name only when the batch is complete and every write
// succeeded; until then, and after any failure, whatever was there stays.
class CSequenceCollection {
public:
    // Raises CFileException when the file cannot be made.
    explicit CSequenceCollection(const QString& path);
    ~CSequenceCollection();
    CSequenceCollection(const CSequenceCollection&) = delete;
    CSequenceCollection& operator=(const CSequenceCollection&) = delete;
    const QString& path() const { return m_path; }
    // Raises CFileException. After a failure nothing more is written.
    void write(const QByteArray& bytes);
    // A write failed: the file will not take the old one's place.
    bool failed() const { return m_failed; }
    // Puts the file in place; raises CFileException.
    void commit();
    // A sequence of this batch is in the file already.
    bool holdsSequence = false;

private:
    QString m_path;
    std::unique_ptr<CFileReplacement> m_file;
    bool m_failed = false;
};

class CBatchSequenceExport {
public:
    // collection: null to export each file to a file of its own. inputs,
    // when given: the files of the batch, which no output may replace.
    CBatchSequenceExport(const BatchExportSettings& settings, const CVectorSeqs& library,
                         COverwriteConfirmation& confirmation, CSequenceCollection* collection,
                         const CBatchInputs* inputs = nullptr);

    FileOutcome exportFile(const QString& path);
    // What the Formatted and FASTA writers made of the layout: the settings
    // keep the corrected values.
    const ExportLayout& layout() const { return m_writer.layout(); }

private:
    QString sequenceName(const ExportedRead& read, const QString& path) const;
    FileOutcome writeToCollection(const QByteArray& text, bool hasSequence);

    const BatchExportSettings& m_settings;
    const CVectorSeqs& m_library;
    COverwriteConfirmation& m_confirmation;
    CSequenceCollection* m_collection;
    const CBatchInputs* m_inputs;
    CSequenceWriter m_writer;
};

// Exports the files in order until the user cancels.
BatchResult exportSequences(CBatchSequenceExport& exporter, const QStringList& files,
                            const BatchProgress& progress = {});

// Each file's sequence to a file of its own beside it, named with the
// settings' extension. The layout the writer corrected goes back into the
// settings.
BatchResult exportSequencesToOwnFiles(const QStringList& files, const BatchExportSettings& settings,
                                      COverwriteConfirmation& confirmation, const BatchProgress& progress = {});
// Every sequence into the one file at path (created, or replaced once all
// are written). A file that cannot be made or completed, or that is one of
// the files read, is reported; nothing counts and the batch has failed.
BatchResult exportSequencesToOneFile(const QString& path, const QStringList& files,
                                     const BatchExportSettings& settings, const BatchProgress& progress = {});

// The Batch Export command once its dialog is confirmed: oneFilePath given
// (possibly empty of an extension) for "Export to one file". Shows
// "Exported %d sequence%s" at the end, except when the user refuses to
// replace the one file, which ends the command at once (nullopt). The
// corrected layout is stored back into the settings.
std::optional<BatchResult> runBatchExport(const QStringList& files, const BatchExportSettings& settings,
                                          const std::optional<QString>& oneFilePath, COverwritePrompt& prompt,
                                          const BatchProgress& progress = {});

// The one file's name: the format's extension is appended when the file
// name holds no ".".
QString oneFileExportPath(const QString& path, const QString& extension);

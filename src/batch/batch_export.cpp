/*
 * Reads each trace file of a batch without a document, trims its calls, and writes the kept bases
 * as text, either to a file of its own beside the trace or appended to one shared
 * CSequenceCollection. CBatchSequenceExport::exportFile handles one file: read, name, overwrite
 * and input checks, trim through exportedBases, format, then write. exportSequences runs it over
 * the list through runFileSteps. The two entry functions set up the exporter for each mode and
 * store the writer's corrected layout back into the settings afterwards. The one-file mode commits
 * the collection only when no write failed.
 */
#include "batch_export.h"

#include "batch_output.h"

#include "analysis/vector_library.h"
#include "analysis/vector_matching.h"
#include "export/export_paths.h"
#include "export/sequence_export.h"
#include "platform/exception.h"
#include "platform/file.h"
#include "platform/safe_write.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QFileInfo>
#include <algorithm>
#include <new>

namespace {
const QByteArray recordSeparator = "\r\n";

void showError(const QString& message)
{
    uiServices().messageBox(message, MessageIcon::warning);
}

// The read in its sequencing direction, with the trims mirrored to match.
// Positions do not matter to the export; turning twice restores them.
void turnToSequencingDirection(ExportedRead& read)
{
    // Trims are mirrored around n: with n = 100, a left trim of 5 and a right trim of 80 become 20
    // and 95. A right trim below 1 counts as none, so it gives no left trim.
    const int32_t n = read.calls.size();
    read.calls.reverseComplement(0);
    const int32_t left = read.leftTrim;
    read.leftTrim = read.rightTrim < 1 ? -1 : n - read.rightTrim;
    read.rightTrim = left < 0 ? -1 : n - left;
}

// The file's left trim is kept unless a 5' vector match at index 1 or later replaces it. The
// quality scan runs only while l is below 1, and the fixed 5' trim only while l is still negative.
int32_t leftEnd(const ExportedRead& read, const BatchTrimSettings& trims, const CVectorSeqs& library)
{
    int32_t l = read.leftTrim;
    if (trims.removeVector) {
        const VectorMatch match = find5PrimeVector(read.calls, library, trims.vectorScore);
        if (match.index >= 1)
            l = match.index;
    }
    if (trims.trimQuality && l < 1 && read.calls.hasQualityValues())
        l = leftQualityScan(read.calls, trims.quality);
    if (l < 0 && trims.fixedTrims && trims.trim5 > 0)
        l = trims.trim5;
    return l;
}

// A 3' vector match inside the calls overrides the file's trim. Quality and then fixed trims fill
// only an end still open. first + length is summed in 64 bits and may pass n: with first 20,
// length 500 and n 300 it gives 520, which exportedBases clamps to 300. With no end found, the
// read runs to n.
int64_t rightEnd(const ExportedRead& read, int32_t first, const BatchTrimSettings& trims, const CVectorSeqs& library)
{
    const int32_t n = read.calls.size();
    int64_t t = read.rightTrim < 1 ? -1 : read.rightTrim;
    if (trims.removeVector) {
        const VectorMatch match = find3PrimeVector(read.calls, first, library, trims.vectorScore);
        if (match.index >= 0 && match.index < n)
            t = match.index;
    }
    if (t < 0 && trims.trimQuality && read.calls.hasQualityValues())
        t = rightQualityScan(read.calls, first, trims.quality);
    if (t < 0 && trims.fixedTrims && trims.length > 0)
        t = int64_t(first) + trims.length;
    return t < 0 ? n : t;
}
} // namespace

BatchExportSettings BatchExportSettings::fromSettings()
{
    BatchExportSettings s;
    s.format = exportFormatFromValue(settings::exportFormat);
    SequenceExportSettings single;
    single.format = s.format;
    single.extension = settings::exportExtensions[size_t(s.format)];
    s.extension = exportExtension(single);
    s.layout = {settings::exportBlock, settings::exportBPL, settings::exportNumbering};
    s.useFilename = settings::useFilename;
    s.trims = BatchTrimSettings::fromSettings();
    return s;
}

ExportedBases exportedBases(ExportedRead& read, const BatchTrimSettings& trims, const CVectorSeqs& library)
{
    const int32_t n = read.calls.size();
    const bool turned = read.reversed;
    if (turned)
        turnToSequencingDirection(read);
    // o is clamped to 0..n and u to o..n, so the range is never reversed. It may be empty, which
    // exportFile treats as having no sequence.
    const int32_t o = std::clamp(leftEnd(read, trims, library), 0, n);
    const int32_t u = int32_t(std::clamp<int64_t>(rightEnd(read, o, trims, library), o, n));
    if (!turned)
        return {o, u};
    // The calls go back to their stored order. The range is mirrored onto them: with n = 100 and
    // o, u = 10, 60 the stored range is 40 to 90.
    read.calls.reverseComplement(0);
    return {n - u, n - o};
}

CSequenceCollection::CSequenceCollection(const QString& path)
    : m_path(path), m_file(std::make_unique<CFileReplacement>(path))
{
}

CSequenceCollection::~CSequenceCollection() = default;

void CSequenceCollection::write(const QByteArray& bytes)
{
    // After one failure every later write, including the record separator, returns without
    // touching the file.
    if (m_failed)
        return;
    try {
        m_file->file().Write(bytes.constData(), uint32_t(bytes.size()));
    } catch (const CFileException&) {
        // The flag is set before rethrowing, so failed() stays true even when the caller swallows
        // the exception.
        m_failed = true;
        throw;
    }
}

void CSequenceCollection::commit()
{
    m_file->commit();
}

CBatchSequenceExport::CBatchSequenceExport(const BatchExportSettings& settings, const CVectorSeqs& library,
                                           COverwriteConfirmation& confirmation, CSequenceCollection* collection,
                                           const CBatchInputs* inputs)
    : m_settings(settings),
      m_library(library),
      m_confirmation(confirmation),
      m_collection(collection),
      m_inputs(inputs),
      m_writer(settings.format, settings.layout)
{
}

QString CBatchSequenceExport::sequenceName(const ExportedRead& read, const QString& path) const
{
    if (!read.name.isEmpty() && !m_settings.useFilename)
        return read.name;
    return withoutTraceExtension(QFileInfo(path).fileName());
}

FileOutcome CBatchSequenceExport::exportFile(const QString& path)
{
    // The one file failed already (and said so): nothing more can reach it.
    if (m_collection && m_collection->failed())
        return FileOutcome::failed;
    ExportedRead read;
    try {
        // A read that fails is shown and counted as failed, and the batch moves on to the next
        // file.
        read = readForSequenceExport(path);
    } catch (const CException& error) {
        showError(error.message());
        return FileOutcome::failed;
    } catch (const std::bad_alloc&) {
        showError(QStringLiteral("Out of memory."));
        return FileOutcome::failed;
    }
    // The name is taken before the empty check, but a read with no calls produces no output at all
    // and counts as skipped.
    const QString name = sequenceName(read, path);
    if (read.calls.empty())
        return FileOutcome::skipped;

    QString output;
    if (!m_collection) {
        output = batchOutputName(path, m_settings.extension);
        // The overwrite question comes before the input check, so an existing output is confirmed
        // first. Only when it may be written is it compared by identity with the batch's inputs.
        if (const auto refused = refusedOutcome(m_confirmation.confirm(output)))
            return *refused;
        if (m_inputs && m_inputs->contains(output)) {
            showError(outputIsInputMessage(output));
            return FileOutcome::failed;
        }
    }

    const ExportedBases bases = exportedBases(read, m_settings.trims, m_library);
    const bool hasSequence = bases.first < bases.end;
    QByteArray text;
    // The writer is told whether an earlier sequence is already in the shared file. With no bases
    // left, text stays empty, and an empty text is still written as the output.
    if (hasSequence)
        text = m_writer.text(read.calls, bases.first, bases.end - bases.first, name, read.date,
                             m_collection && m_collection->holdsSequence);
    if (m_collection)
        return writeToCollection(text, hasSequence);
    try {
        writeBatchOutput(output, text);
    } catch (const CFileException& error) {
        showError(error.message());
        return FileOutcome::failed;
    }
    return FileOutcome::done;
}

FileOutcome CBatchSequenceExport::writeToCollection(const QByteArray& text, bool hasSequence)
{
    FileOutcome outcome = FileOutcome::done;
    // holdsSequence changes only after a successful write of a non-empty range.
    try {
        m_collection->write(text);
        m_collection->holdsSequence = m_collection->holdsSequence || hasSequence;
    } catch (const CFileException& error) {
        showError(error.message());
        outcome = FileOutcome::failed;
    }
    try {
        // The separator follows every record, even an empty one. When it alone fails, this file
        // still counts as done, but the collection is marked failed and the whole batch is zeroed
        // later.
        m_collection->write(recordSeparator);
    } catch (const CFileException&) {
        // The file is failing already; the error has been shown.
    }
    return outcome;
}

BatchResult exportSequences(CBatchSequenceExport& exporter, const QStringList& files,
                            const BatchProgress& progress)
{
    return runFileSteps(files, [&](const QString& file) { return exporter.exportFile(file); }, progress);
}

QString oneFileExportPath(const QString& path, const QString& extension)
{
    // Only the file name is searched for a dot: "out" becomes "out.fasta", while "out.txt" is kept
    // as it is.
    return QFileInfo(path).fileName().contains(QLatin1Char('.')) ? path : path + extension;
}

namespace {
// Only block size and blocks per line are stored; numbering is not written back.
void storeLayout(const ExportLayout& layout)
{
    settings::exportBlock = layout.blockSize;
    settings::exportBPL = layout.blocksPerLine;
}
} // namespace

BatchResult exportSequencesToOwnFiles(const QStringList& files, const BatchExportSettings& settings,
                                      COverwriteConfirmation& confirmation, const BatchProgress& progress)
{
    // The identities of the inputs are taken once, before any output exists.
    const CBatchInputs inputs(files);
    CBatchSequenceExport exporter(settings, applicationVectorSeqs(), confirmation, nullptr, &inputs);
    const BatchResult result = exportSequences(exporter, files, progress);
    storeLayout(exporter.layout());
    return result;
}

BatchResult exportSequencesToOneFile(const QString& path, const QStringList& files,
                                     const BatchExportSettings& settings, const BatchProgress& progress)
{
    BatchResult result;
    bool written = false;
    if (CBatchInputs(files).contains(path)) {
        showError(outputIsInputMessage(path));
    } else {
        try {
            CSequenceCollection collection(path);
            // The replace question was already asked by runBatchExport, so every per-file
            // confirmation says overwrite without asking.
            COverwriteConfirmation unused(nullptr, OverwriteState::always);
            CBatchSequenceExport exporter(settings, applicationVectorSeqs(), unused, &collection);
            result = exportSequences(exporter, files, progress);
            storeLayout(exporter.layout());
            // A failed write has been shown; the old file stays.
            if (!collection.failed()) {
                // A commit that raises leaves written false, so the batch counts as failed.
                collection.commit();
                written = true;
            }
        } catch (const CFileException& error) {
            showError(error.message());
        }
    }
    if (!written) {
        // Nothing of this batch reached the file.
        result.failed = std::max(result.failed + result.count, 1);
        result.count = 0;
    }
    return result;
}

std::optional<BatchResult> runBatchExport(const QStringList& files, const BatchExportSettings& settings,
                                          const std::optional<QString>& oneFilePath, COverwritePrompt& prompt,
                                          const BatchProgress& progress)
{
    BatchResult result;
    if (oneFilePath) {
        const QString path = oneFileExportPath(*oneFilePath, settings.extension);
        // The size shown is the existing file's size in bytes. Refusing ends the command with no
        // summary.
        if (outputExists(path) && !prompt.askReplaceWithSequences(path, uint64_t(QFileInfo(path).size())))
            return std::nullopt;
        result = exportSequencesToOneFile(path, files, settings, progress);
    } else {
        COverwriteConfirmation confirmation(&prompt, OverwriteState::ask);
        result = exportSequencesToOwnFiles(files, settings, confirmation, progress);
    }
    // The summary is shown for both modes; after a failed one-file export it reports 0.
    showBatchSummary(exportedMessage(result.count));
    return result;
}

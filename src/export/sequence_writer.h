#pragma once
// Writes one sequence as text in one of the seven export formats. The single
// Export command and batch export share it.

#include "export_format.h"

#include "formats/run_date_time.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class CBaseCalls;
class CFile;

// The layout of the Formatted form, held in "Export Block", "Export BPL" and
// "Export Numbering".
struct ExportLayout {
    int32_t blockSize = 60;
    int32_t blocksPerLine = 1;
    bool numbering = false;

    bool operator==(const ExportLayout&) const = default;
};

// Blocks of 1 to 4083 bases, and no more blocks than fit a line of 4084
// characters (but at least one).
ExportLayout clampedLayout(const ExportLayout& layout);

class CSequenceWriter {
public:
    // The Formatted and FASTA forms correct the layout at once; layout()
    // then holds what the caller must store back into the settings.
    CSequenceWriter(ExportFormat format, const ExportLayout& layout);

    ExportFormat format() const { return m_format; }
    const ExportLayout& layout() const { return m_layout; }

    // Bases first ... first+count-1 of calls (limited to what exists) as the
    // format writes them. runDate with year 0 (for GCG RSF also without a
    // time) stands for now. append leaves out the GCG RSF file header.
    QByteArray text(const CBaseCalls& calls, int32_t first, int32_t count, const QString& name,
                    const RunDateTime& runDate, bool append) const;
    // The same text written at the file's current position; raises
    // CFileException when the write fails.
    void write(CFile& file, const CBaseCalls& calls, int32_t first, int32_t count, const QString& name,
               const RunDateTime& runDate, bool append) const;

private:
    ExportFormat m_format;
    ExportLayout m_layout;
};

// The quality values of bases start ... start+length-1; a base past the end
// of the quality array counts as quality 0.
std::vector<uint8_t> qualitiesOf(const CBaseCalls& calls, size_t start, size_t length);

// Writes all of bytes to the file, in pieces the file class accepts.
void writeBytes(CFile& file, const QByteArray& bytes);

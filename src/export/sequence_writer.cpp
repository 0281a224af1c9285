#include "sequence_writer.h"

#include "sequence_formats.h"

#include "formats/base_calls.h"
#include "platform/file.h"

#include <algorithm>

namespace {
constexpr int32_t maxBlockSize = 4083;
constexpr int64_t maxLineLength = 4084;

bool usesLayout(ExportFormat format)
{
    return format == ExportFormat::formatted || format == ExportFormat::fasta;
}

// Exports carry a date; a trace without one is dated by the export itself.
RunDateTime exportDate(const RunDateTime& runDate, bool needsTime)
{
    if (runDate.isEmpty() || (needsTime && !runDate.hasTime()))
        return RunDateTime::current();
    return runDate;
}
} // namespace

ExportLayout clampedLayout(const ExportLayout& layout)
{
    ExportLayout out = layout;
    if (out.blockSize <= 0)
        out.blockSize = 60;
    else if (out.blockSize > maxBlockSize)
        out.blockSize = maxBlockSize;
    if (out.blocksPerLine <= 0)
        out.blocksPerLine = 1;
    else if (int64_t(out.blocksPerLine) * (out.blockSize + 1) > maxLineLength)
        out.blocksPerLine = std::max(int32_t(maxLineLength / (out.blockSize + 1)), 1);
    return out;
}

CSequenceWriter::CSequenceWriter(ExportFormat format, const ExportLayout& layout)
    : m_format(exportFormatFromValue(int32_t(format))),
      m_layout(usesLayout(m_format) ? clampedLayout(layout) : layout)
{
}

std::vector<uint8_t> qualitiesOf(const CBaseCalls& calls, size_t start, size_t length)
{
    // Quality values are read only up to what the array holds.
    const size_t qualityEnd = std::min(start + length, calls.quality.size());
    std::vector<uint8_t> quality(calls.quality.begin() + std::ptrdiff_t(std::min(start, qualityEnd)),
                                 calls.quality.begin() + std::ptrdiff_t(qualityEnd));
    quality.resize(length, 0);
    return quality;
}

QByteArray CSequenceWriter::text(const CBaseCalls& calls, int32_t first, int32_t count, const QString& name,
                                 const RunDateTime& runDate, bool append) const
{
    const size_t n = calls.bases.size();
    const size_t start = std::min(size_t(std::max(first, 0)), n);
    const size_t length = std::min(size_t(std::max(count, 0)), n - start);
    SequenceRecord record;
    record.bases = std::span<const uint8_t>(calls.bases).subspan(start, length);
    const std::vector<uint8_t> quality = qualitiesOf(calls, start, length);
    record.quality = quality;
    record.name = name;
    record.date = exportDate(runDate, m_format == ExportFormat::gcgRsf);

    switch (m_format) {
    case ExportFormat::line:
        return QByteArray(reinterpret_cast<const char*>(record.bases.data()), qsizetype(length));
    case ExportFormat::formatted:
        return formattedText(record.bases, m_layout);
    case ExportFormat::fasta:
        return fastaText(record);
    case ExportFormat::fastq:
        return fastqText(record);
    case ExportFormat::embl:
        return emblText(record);
    case ExportFormat::genBank:
        return genBankText(record);
    case ExportFormat::gcgRsf:
        return gcgRsfText(record, append);
    }
    return {};
}

void CSequenceWriter::write(CFile& file, const CBaseCalls& calls, int32_t first, int32_t count,
                            const QString& name, const RunDateTime& runDate, bool append) const
{
    writeBytes(file, text(calls, first, count, name, runDate, append));
}

void writeBytes(CFile& file, const QByteArray& bytes)
{
    constexpr qsizetype piece = qsizetype(1) << 30;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        file.Write(bytes.constData() + at, uint32_t(std::min(piece, bytes.size() - at)));
}

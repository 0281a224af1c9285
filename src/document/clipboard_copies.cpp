#include "clipboard_copies.h"

#include "analysis/translation.h"
#include "export/sequence_export.h"
#include "export/sequence_formats.h"
#include "formats/trace_record.h"

#include <limits>
#include <span>
#include <vector>

namespace {
constexpr qsizetype lineLength = 60;

std::span<const uint8_t> copiedBases(const TraceRecord& record)
{
    const BaseRange range = basesBetweenTrims(record);
    return std::span<const uint8_t>(record.edited.bases).subspan(size_t(range.first), size_t(range.count));
}

QByteArray bytesOf(std::span<const uint8_t> bases)
{
    return QByteArray(reinterpret_cast<const char*>(bases.data()), qsizetype(bases.size()));
}

// CR LF between lines of lineLength characters; after the last line only
// when it is full and endFullLastLine asks for it.
QByteArray brokenIntoLines(const QByteArray& text, bool endFullLastLine)
{
    QByteArray out;
    for (qsizetype start = 0; start < text.size(); start += lineLength) {
        const QByteArray line = text.mid(start, lineLength);
        out += line;
        const bool more = start + lineLength < text.size();
        if (more || (endFullLastLine && line.size() == lineLength))
            out += "\r\n";
    }
    return out;
}
} // namespace

QByteArray clipboardName(const QString& sampleName)
{
    return exportName(sampleName, std::numeric_limits<qsizetype>::max());
}

QByteArray plainTextCopy(const TraceRecord& record)
{
    return bytesOf(copiedBases(record));
}

QByteArray fastaCopy(const TraceRecord& record)
{
    return '>' + clipboardName(record.sampleName) + "\r\n" + brokenIntoLines(plainTextCopy(record), true);
}

QByteArray fastqCopy(const TraceRecord& record)
{
    const BaseRange range = basesBetweenTrims(record);
    const std::vector<uint8_t> quality = qualitiesOf(record.edited, size_t(range.first), size_t(range.count));
    SequenceRecord sequence;
    sequence.bases = copiedBases(record);
    sequence.quality = quality;
    sequence.name = record.sampleName;
    return fastqText(sequence, std::numeric_limits<qsizetype>::max());
}

QByteArray translationCopy(const TraceRecord& record, const CGeneticCode& code, int32_t frame)
{
    const BaseRange range = basesBetweenTrims(record);
    const BaseSpan bases = record.edited.bases;
    const int64_t end = int64_t(range.first) + range.count;
    // The first codon of the frame at or after the left trim.
    int64_t i = range.first + ((frame - 1 - range.first) % 3 + 3) % 3;
    QByteArray letters;
    for (; i < end && hasCodonAt(i, int64_t(bases.size())); i += 3)
        letters += char(translateCodonAt(code, bases, i));
    return brokenIntoLines(letters, false);
}

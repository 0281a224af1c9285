#include "scf_writer.h"

#include "byte_order.h"
#include "letters.h"
#include "run_date_time.h"
#include "scf_comment_writer.h"
#include "scf_header.h"
#include "trace_record.h"

#include "platform/file.h"
#include "platform/safe_write.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
constexpr std::array<uint8_t, 4> scfLetters = {'A', 'C', 'G', 'T'};
constexpr uint32_t privateRecordSize = 9;

// The channel shown in a letter's colour; the last one wins when several
// carry the same letter.
const TraceChannel* channelFor(const CTraces& traces, uint8_t letter)
{
    const TraceChannel* found = nullptr;
    for (int32_t c = 0; c < std::min(traces.channelCount, 4); ++c)
        if (traces.channels[size_t(c)].base == letter)
            found = &traces.channels[size_t(c)];
    return found;
}

// Samples as 16-bit second differences. SCF samples are unsigned, so values
// outside 0..65535 are held at the nearest end rather than wrapped round
// into spikes.
void writeSampleBlock(uint8_t* out, const TraceChannel* channel, size_t points)
{
    const size_t available = channel == nullptr ? 0 : std::min(points, channel->samples.size());
    uint16_t previous = 0;
    uint16_t previousDifference = 0;
    auto put = [&](size_t i, uint16_t value) {
        const uint16_t difference = uint16_t(value - previous);
        writeBE16(out + 2 * i, uint16_t(difference - previousDifference));
        previous = value;
        previousDifference = difference;
    };
    for (size_t i = 0; i < available; ++i)
        put(i, uint16_t(std::clamp(channel->samples[i], 0, 65535)));
    for (size_t i = available; i < points; ++i) // a letter without a channel shows nothing
        put(i, 0);
}

void writeBases(uint8_t* out, const CBaseCalls& calls)
{
    const size_t n = size_t(calls.size());
    for (size_t i = 0; i < n; ++i) {
        writeBE32(out + 4 * i, uint32_t(calls.positions[i]));
        const uint8_t letter = upperBase(calls.bases[i]);
        for (size_t slot = 0; slot < 4; ++slot)
            out[(4 + slot) * n + i] = letter == scfLetters[slot] ? calls.quality[i] : 0;
        out[8 * n + i] = calls.bases[i];
    }
    std::memset(out + 9 * n, 0, 3 * n);
}

void writePrivateRecord(uint8_t* out, const TraceRecord& r)
{
    std::memcpy(out, "CCUT", 4);
    out[4] = uint8_t(r.leftTrim);
    out[5] = uint8_t(uint32_t(r.leftTrim) >> 8);
    out[6] = uint8_t(r.rightTrim);
    out[7] = uint8_t(uint32_t(r.rightTrim) >> 8);
    out[8] = r.reversed ? 1 : 0;
}
} // namespace

QByteArray scfFileImage(const TraceRecord& r, const QString& documentPath, const RunDateTime& today)
{
    const QByteArray comments = scfCommentText(r, documentPath, today);
    const bool hasPrivate = r.leftTrim >= 0 || r.rightTrim >= 0 || r.reversed;
    const uint64_t points = uint64_t(std::max(r.traces.pointCount, 0));
    const uint64_t n = uint64_t(r.edited.size());

    ScfHeader h;
    h.samples = uint32_t(points);
    h.samplesOffset = ScfHeader::size;
    h.bases = uint32_t(n);
    const uint64_t basesOffset = ScfHeader::size + 8 * points;
    const uint64_t commentsOffset = basesOffset + 12 * n;
    const uint64_t commentsSize = uint64_t(comments.size()) + 1;
    const uint64_t privateOffset = commentsOffset + commentsSize;
    const uint64_t total = privateOffset + (hasPrivate ? privateRecordSize : 0);
    if (total > std::numeric_limits<uint32_t>::max())
        return {};
    h.basesOffset = uint32_t(basesOffset);
    h.commentsSize = uint32_t(commentsSize);
    h.commentsOffset = uint32_t(commentsOffset);
    std::memcpy(h.version.data(), "3.10", 4);
    h.sampleSize = 2;
    h.codeSet = uint32_t(r.codeSet);
    h.privateSize = hasPrivate ? privateRecordSize : 0;
    h.privateOffset = hasPrivate ? uint32_t(privateOffset) : 0;

    // Every byte is written below, so the buffer need not be cleared first.
    QByteArray image(qsizetype(total), Qt::Uninitialized);
    uint8_t* out = reinterpret_cast<uint8_t*>(image.data());
    h.serialize(out);
    for (size_t slot = 0; slot < 4; ++slot)
        writeSampleBlock(out + h.samplesOffset + slot * points * 2, channelFor(r.traces, scfLetters[slot]), points);
    writeBases(out + basesOffset, r.edited);
    std::memcpy(out + commentsOffset, comments.constData(), size_t(comments.size()));
    out[commentsOffset + comments.size()] = 0;
    if (hasPrivate)
        writePrivateRecord(out + privateOffset, r);
    return image;
}

void writeScf(CFile& file, const TraceRecord& record, const QString& documentPath)
{
    const QByteArray image = scfFileImage(record, documentPath, RunDateTime::current());
    if (image.isEmpty())
        throw CFileException(CFileException::generic, file.GetFilePath(),
                             QStringLiteral("The trace is too large for an SCF file"));
    file.Write(image.constData(), uint32_t(image.size()));
}

void writeScf(const QString& path, const TraceRecord& record, const QString& documentPath)
{
    replaceFile(path, [&](CFile& file) { writeScf(file, record, documentPath); }, withoutDiskSync());
}

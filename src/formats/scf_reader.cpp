#include "scf_reader.h"

#include "byte_order.h"
#include "invalid_file_exception.h"
#include "letters.h"
#include "quality.h"
#include "scf_comments.h"
#include "scf_header.h"
#include "trace_record.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace {
constexpr std::array<uint8_t, 4> scfLetters = {'A', 'C', 'G', 'T'};

int letterSlot(uint8_t letter)
{
    switch (upperBase(letter)) {
    case 'A':
        return 0;
    case 'C':
        return 1;
    case 'G':
        return 2;
    case 'T':
        return 3;
    default:
        return -1;
    }
}

// Unsigned big-endian samples of one width; mask keeps the width's wrap-around.
template <int width>
uint32_t sampleAt(const uint8_t* p)
{
    if constexpr (width == 1)
        return p[0];
    else if constexpr (width == 2)
        return readBE16(p);
    else
        return readBE32(p);
}

template <int width>
void readSamplesOfWidth(const ScfHeader& h, const uint8_t* data, CTraces& traces)
{
    const size_t points = h.samples;
    const uint8_t* area = data + h.samplesOffset;
    if (h.majorVersion() == '3') {
        // One block per channel, each value a second difference of the signal.
        constexpr uint32_t mask = uint32_t((uint64_t(1) << (8 * width)) - 1);
        for (size_t c = 0; c < 4; ++c) {
            const uint8_t* block = area + c * points * width;
            int32_t* out = traces.channels[c].samples.data();
            uint32_t previous = 0;
            uint32_t beforePrevious = 0;
            for (size_t i = 0; i < points; ++i) {
                uint32_t value = (sampleAt<width>(block + i * width) + 2 * previous - beforePrevious) & mask;
                beforePrevious = previous;
                previous = value;
                out[i] = int32_t(value);
            }
        }
        return;
    }
    for (size_t i = 0; i < points; ++i)
        for (size_t c = 0; c < 4; ++c)
            traces.channels[c].samples[i] = int32_t(sampleAt<width>(area + (i * 4 + c) * width));
}

void readSamples(const ScfHeader& h, const uint8_t* data, CTraces& traces)
{
    traces.clear();
    traces.channelCount = 4;
    for (size_t c = 0; c < 4; ++c)
        traces.channels[c].base = scfLetters[c];
    const uint32_t width = h.effectiveSampleSize();
    if (width != 1 && width != 2 && width != 4)
        return; // a sample size nobody writes: the trace has no points
    traces.pointCount = int32_t(h.samples);
    for (auto& channel : traces.channels)
        channel.samples.resize(h.samples);
    if (width == 1)
        readSamplesOfWidth<1>(h, data, traces);
    else if (width == 2)
        readSamplesOfWidth<2>(h, data, traces);
    else
        readSamplesOfWidth<4>(h, data, traces);
    traces.recomputeMax();
}

void readBases(const ScfHeader& h, const uint8_t* data, CBaseCalls& calls)
{
    const size_t n = h.bases;
    calls.resize(int32_t(n));
    const uint8_t* area = data + h.basesOffset;
    if (h.majorVersion() < '3') {
        // 12-byte records: position, probabilities A C G T, letter, spares.
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* record = area + i * 12;
            calls.positions[i] = int32_t(readBE32(record));
            calls.bases[i] = record[8];
            const int slot = letterSlot(record[8]);
            if (slot >= 0)
                calls.quality[i] = record[4 + slot];
        }
    } else {
        // Arrays: positions, probabilities per letter, then the letters.
        for (size_t i = 0; i < n; ++i) {
            calls.positions[i] = int32_t(readBE32(area + 4 * i));
            calls.bases[i] = area[8 * n + i];
            const int slot = letterSlot(calls.bases[i]);
            if (slot >= 0)
                calls.quality[i] = area[(4 + size_t(slot)) * n + i];
        }
    }
    const uint8_t largest = n > 0 ? *std::max_element(calls.quality.begin(), calls.quality.end()) : 0;
    if (largest > 127 && h.holdsProbabilities())
        for (auto& q : calls.quality)
            q = phredFromProbability(q);
}

float leadingFloat(const QByteArray& text)
{
    double value = 0.0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return float(value);
}

QString nameFromFileName(const QString& fileName)
{
    QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String("scf"), Qt::CaseInsensitive) == 0)
        return info.completeBaseName();
    return info.fileName();
}

QString sampleNameFrom(const QByteArray& comments)
{
    QByteArray name = commentValue(comments, "NAME").value_or(QByteArray());
    if (name.isEmpty())
        name = commentValue(comments, "SMPL").value_or(QByteArray());
    return QString::fromUtf8(utf8Prefix(name, 255));
}

void readRunStamps(const QByteArray& comments, TraceRecord& r)
{
    if (auto rund = commentValue(comments, "RUND"))
        parseRunStamps(*rund, r.runStart, r.runStop);
    const QByteArray converter = firstLine(commentValue(comments, "CONV").value_or(QByteArray())).left(79);
    if (!converter.contains("Tracora"))
        return;
    correctRunMonth(r.runStart, commentValue(comments, "STRT").value_or(QByteArray()));
    correctRunMonth(r.runStop, commentValue(comments, "STOP").value_or(QByteArray()));
}

// This program's own 9 bytes: "CCUT", two 16-bit little-endian trims and
// the reverse-complement flag.
const uint8_t* privateRecord(const ScfHeader& h, const uint8_t* data, uint64_t length)
{
    if (h.privateSize < 9 || !h.privateRecordFits(length))
        return nullptr;
    const uint8_t* p = data + h.privateOffset;
    return std::memcmp(p, "CCUT", 4) == 0 ? p : nullptr;
}

int32_t littleEndian16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}
} // namespace

void readScfImage(const uint8_t* data, size_t length, const QString& fileName, TraceRecord& r,
                  const LoadOptions& options)
{
    const auto refuse = [&](RefusalReason reason) {
        throw CInvalidFileException(CInvalidFileException::notRecognised, fileName, reason);
    };
    if (length < ScfHeader::size)
        refuse({"scf.tooShort", -1});
    const ScfHeader h = ScfHeader::parse(data);
    if (h.majorVersion() > '3')
        refuse({"scf.version", 36});
    if (const auto misfit = h.areaPastEnd(length))
        refuse(*misfit);

    r.codeSet = int32_t(h.codeSet);
    readBases(h, data, r.edited);
    r.original.clear();
    r.hasQuality = r.edited.hasQualityValues();

    const char* block = reinterpret_cast<const char*>(data + h.commentsOffset);
    r.scfComments = QByteArray(block, std::find(block, block + h.commentsSize, '\0') - block);
    const QByteArray& comments = r.scfComments;
    const QString name = sampleNameFrom(comments);
    r.lane = commentInt(comments, "LANE");
    r.basecallStart = commentInt(comments, "PRIM");
    readRunStamps(comments, r);
    r.spacing = leadingFloat(commentValue(comments, "SPAC").value_or(QByteArray()));
    r.comment = QString::fromUtf8(commentText(comments));
    r.sampleName = name.isEmpty() || options.ignoreName ? nameFromFileName(fileName) : name;

    readSamples(h, data, r.traces);
    int32_t left = -1;
    int32_t right = -1;
    if (clearRange(comments, left, right))
        r.applyTrimIndices(left, right);
    const uint8_t* own = privateRecord(h, data, length);
    if (r.leftTrim == -1 && r.rightTrim == -1 && own) {
        r.leftTrim = littleEndian16(own + 4);
        r.rightTrim = littleEndian16(own + 6);
    }
    r.reversed = commentInt(comments, "RevC") > 0 || (own && own[8] != 0);
    if (auto sign = commentValue(comments, "SIGN"))
        r.traces.signal = signalFromText(*sign, scfLetters);
    r.saveType = 2;
}

#include "ztr_reader.h"

#include "byte_order.h"
#include "invalid_file_exception.h"
#include "letters.h"
#include "trace_record.h"
#include "ztr_decode.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr uint8_t channelLetters[4] = {'A', 'C', 'G', 'T'};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

qsizetype skipBlanks(const QByteArray& text, qsizetype at = 0)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// The unsigned decimal number at text[at], held at the 32-bit limit.
int64_t digitsAt(const QByteArray& text, qsizetype& at)
{
    int64_t value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
    return value;
}

// The leading integer of a text value, as C's atoi reads it (0 without one).
int64_t integerValue(const QByteArray& text)
{
    qsizetype at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = digitsAt(text, at);
    return negative ? -value : value;
}

// The leading decimal number of a text value, whatever the user's locale.
double numberValue(const QByteArray& text)
{
    qsizetype at = skipBlanks(text);
    if (at < text.size() && text[at] == '+')
        ++at;
    double value = 0.0;
    std::from_chars(text.constData() + at, text.constData() + text.size(), value);
    return value;
}

// Number of 16-bit samples a sample chunk holds after its padding byte.
int64_t sampleCount(const ZtrChunk& c)
{
    return int64_t(c.dataLength / 2) - 1;
}

bool isFourChannelBlock(const ZtrChunk& c)
{
    return c.hasType("SMP4") && sampleCount(c) >= 0 && sampleCount(c) % 4 == 0;
}

// pointCount from the largest single channel, or from the first block of all four.
int32_t pointCountOf(const CZtrChunks& chunks)
{
    int64_t points = 0;
    for (const ZtrChunk& c : chunks.chunks) {
        if (c.hasType("SAMP") && c.dataLength > 1)
            points = std::max(points, sampleCount(c));
        if (isFourChannelBlock(c))
            return int32_t(sampleCount(c) / 4);
    }
    return int32_t(points);
}

// `count` samples starting at the given sample of the chunk's content; the
// padding byte comes first. Missing samples are zero.
std::vector<int32_t> samplesOf(const ZtrChunk& c, int64_t first, int32_t count)
{
    std::vector<int32_t> samples(size_t(count), 0);
    const int64_t available = std::clamp<int64_t>(sampleCount(c) - first, 0, count);
    for (int64_t i = 0; i < available; ++i)
        samples[size_t(i)] = readBE16(c.data.data() + 2 + 2 * (first + i));
    return samples;
}

int32_t signalFor(const QByteArray& text, uint8_t letter)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (uint8_t(text[i]) != letter)
            continue;
        qsizetype at = i + 1;
        while (at < text.size() && (text[at] == ' ' || text[at] == ':' || text[at] == '='))
            ++at;
        if (at < text.size() && isDigit(text[at]))
            return int32_t(digitsAt(text, at));
    }
    return 0;
}

void readTraces(const CZtrChunks& chunks, CTraces& traces)
{
    traces.clear();
    const int32_t points = pointCountOf(chunks);
    traces.pointCount = points;
    int32_t count = 0;
    for (const ZtrChunk& c : chunks.chunks) {
        if (c.hasType("SAMP") && c.dataLength > 1) {
            const uint8_t letter = c.metadata.empty() ? 0 : upperBase(c.metadata[0]);
            if (std::find(std::begin(channelLetters), std::end(channelLetters), letter) == std::end(channelLetters))
                break;
            if (count < 4) {
                traces.channels[size_t(count)] = {samplesOf(c, 0, points), letter};
                ++count;
            }
        } else if (isFourChannelBlock(c)) {
            for (int32_t k = 0; k < 4; ++k)
                traces.channels[size_t(k)] = {samplesOf(c, int64_t(k) * points, points), channelLetters[k]};
            count = 4;
            break;
        }
    }
    traces.channelCount = count;
    traces.recomputeMax();

    if (auto sign = chunks.textValue("SIGN"))
        for (int32_t k = 0; k < count; ++k)
            traces.signal[size_t(k)] = signalFor(*sign, traces.channels[size_t(k)].base);
}

void readBaseCalls(const CZtrChunks& chunks, CBaseCalls& calls)
{
    calls.clear();
    const ZtrChunk* bases = chunks.find("BASE");
    const ZtrChunk* positions = chunks.find("BPOS");
    if (!bases || !positions)
        return;
    const uint8_t* letters = bases->content();
    const uint32_t letterBytes = bases->contentLength();
    int64_t n = letters ? int64_t(std::find(letters, letters + letterBytes, 0) - letters) : 0;
    n = std::min<int64_t>(n, int64_t(positions->dataLength / 4) - 1);
    if (n <= 0)
        return;
    calls.resize(int32_t(n));
    std::copy_n(letters, n, calls.bases.begin());
    for (int64_t i = 0; i < n; ++i)
        calls.positions[size_t(i)] = int32_t(readBE32(positions->data.data() + 4 + 4 * i));
    if (const ZtrChunk* confidence = chunks.find("CNF4")) {
        const int64_t values = std::min<int64_t>(n, confidence->contentLength() / 4);
        std::copy_n(confidence->content(), values, calls.quality.begin());
    }
}

bool startsWithReverse(const QByteArray& text)
{
    return text.mid(skipBlanks(text), 7).compare("REVERSE", Qt::CaseInsensitive) == 0;
}

bool readReversed(const CZtrChunks& chunks)
{
    if (auto end = chunks.textValue("TRACE_END")) {
        const qsizetype at = skipBlanks(*end);
        return at < end->size() && (end->at(at) == 'R' || end->at(at) == 'r');
    }
    auto direction = chunks.textValue("TRACE_DIRECTION");
    return direction && startsWithReverse(*direction);
}

// Year, month and day: the first three numbers, whatever separates them.
RunDateTime readRunDate(const CZtrChunks& chunks)
{
    RunDateTime date;
    auto text = chunks.textValue("RUN_DATE");
    if (!text)
        return date;
    int64_t numbers[3];
    qsizetype at = 0;
    for (int64_t& number : numbers) {
        while (at < text->size() && !isDigit(text->at(at)))
            ++at;
        if (at == text->size())
            return date;
        number = digitsAt(*text, at);
    }
    date.year = int32_t(numbers[0]);
    date.month = uint8_t(std::clamp<int64_t>(numbers[1] - 1, 0, 11));
    date.day = uint8_t(std::min<int64_t>(numbers[2], 255));
    return date;
}

QString nameFromFileName(const QString& fileName)
{
    QFileInfo info(fileName);
    if (info.suffix().compare(QLatin1String("ztr"), Qt::CaseInsensitive) == 0)
        return info.completeBaseName();
    return info.fileName();
}

// A trim index from a TEXT key holding a 1-based base number.
int64_t textTrimIndex(const CZtrChunks& chunks, const char* key, const char* secondKey)
{
    auto value = chunks.textValue(key, secondKey);
    if (!value)
        return -1;
    return std::max<int64_t>(integerValue(*value) - 1, 0);
}

// Refuses the file, naming the check and the byte of the file it concerns.
[[noreturn]] void refuse(const QString& fileName, const char* check, int64_t offset)
{
    throw CInvalidFileException(CInvalidFileException::notRecognised, fileName, {check, offset});
}

constexpr size_t headerLength = 10;

// The chunks that follow the file header, each decoded.
void parseChunks(std::span<const uint8_t> in, CZtrChunks& out, const QString& fileName)
{
    out.clear();
    const auto fail = [&](const char* check, size_t at) { refuse(fileName, check, int64_t(headerLength + at)); };
    uint64_t decodedTotal = 0;
    size_t at = 0;
    do {
        if (in.size() - at < 8)
            fail("ztr.chunkHeaderPastEnd", at);
        ZtrChunk chunk;
        std::memcpy(chunk.type.data(), &in[at], 4);
        chunk.metadataLength = readBE32(&in[at + 4]);
        if (chunk.metadataLength > in.size() - at - 8)
            fail("ztr.metadataPastEnd", at + 4);
        at += 8;
        chunk.metadata.assign(in.begin() + long(at), in.begin() + long(at + chunk.metadataLength));
        at += chunk.metadataLength;
        if (in.size() - at < 4)
            fail("ztr.dataLengthPastEnd", at);
        const uint32_t length = readBE32(&in[at]);
        if (length > in.size() - at - 4)
            fail("ztr.dataPastEnd", at);
        at += 4;
        auto decoded = decodeChunkData(in.data() + at, length);
        if (!decoded)
            fail("ztr.chunkData", at);
        decodedTotal += decoded->length;
        if (decodedTotal > ztrMaxTotalDecoded)
            fail("ztr.decodedTooLarge", at);
        at += length;
        chunk.dataLength = decoded->length;
        chunk.data = std::move(decoded->bytes);
        // Text keeps its last pair terminated whatever the file holds.
        if (chunk.hasType("TEXT") && chunk.dataLength > 2)
            chunk.data[chunk.dataLength - 1] = chunk.data[chunk.dataLength - 2] = 0;
        out.chunks.push_back(std::move(chunk));
    } while (in.size() - at > 12);
}
} // namespace

TrimPair readZtrTrims(const CZtrChunks& chunks)
{
    auto clip = std::find_if(chunks.chunks.begin(), chunks.chunks.end(),
                             [](const ZtrChunk& c) { return c.hasType("CLIP") && c.dataLength >= 9; });
    if (clip == chunks.chunks.end())
        return {textTrimIndex(chunks, "CLIP_VECTOR_LEFT", "CLIP_QUALITY_LEFT"),
                textTrimIndex(chunks, "CLIP_VECTOR_RIGHT", "CLIP_QUALITY_RIGHT")};
    // 1-based base numbers; 0 and 1 mean no clip.
    auto index = [](uint32_t number) { return number <= 1 ? int64_t(-1) : int64_t(number) - 1; };
    return {index(readBE32(clip->content())), index(readBE32(clip->content() + 4))};
}

void readZtrImage(std::span<const uint8_t> bytes, const QString& fileName, TraceRecord& record,
                  const LoadOptions& options)
{
    if (bytes.size() < headerLength)
        refuse(fileName, "ztr.tooShort", -1);
    if (bytes[8] != 1)
        refuse(fileName, "ztr.version", 8);
    try {
        parseChunks(bytes.subspan(headerLength), record.ztr, fileName);
    } catch (...) {
        record.ztr.clear();
        throw;
    }
    readZtrRecord(record, fileName, options);
}

void readZtrRecord(TraceRecord& r, const QString& fileName, const LoadOptions& options)
{
    const CZtrChunks& chunks = r.ztr;
    readTraces(chunks, r.traces);
    readBaseCalls(chunks, r.edited);
    r.original.clear();
    r.hasQuality = r.edited.hasQualityValues();
    r.reversed = readReversed(chunks);
    r.runStop = readRunDate(chunks);

    if (!options.ignoreName)
        r.sampleName = QString::fromUtf8(chunks.textValue("NAME", "TRACE_NAME").value_or(QByteArray()));
    if (r.sampleName.isEmpty() || options.ignoreName)
        r.sampleName = nameFromFileName(fileName);
    r.comment = QString::fromUtf8(chunks.textValue("COMM").value_or(QByteArray()));

    auto lane = chunks.textValue("LANE", "RUN_LANE");
    r.lane = lane ? int32_t(std::clamp<int64_t>(integerValue(*lane), INT32_MIN, INT32_MAX)) : -1;

    auto spacing = chunks.textValue("SPAC");
    const double value = spacing ? numberValue(*spacing) : 0.0;
    // Anything that is not a usable distance between peaks is worked out instead.
    r.spacing = std::isfinite(value) && value >= 0.01 ? float(value) : r.edited.averageSpacing();

    const TrimPair trims = readZtrTrims(chunks);
    r.applyTrimIndices(trims.left, trims.right);
    r.saveType = 2;
}

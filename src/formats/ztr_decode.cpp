#include "ztr_decode.h"

#include "byte_order.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
using Block = std::span<const uint8_t>;
using Result = std::optional<std::vector<uint8_t>>;

uint32_t readLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// RLE: length (little-endian), guard byte, then literal bytes and guarded runs.
Result decodeRle(Block in)
{
    if (in.size() < 6)
        return std::nullopt;
    const uint32_t length = readLE32(&in[1]);
    if (length > ztrMaxDecodedLength)
        return std::nullopt;
    const uint8_t guard = in[5];
    std::vector<uint8_t> out;
    // A run of three bytes gives at most 255: no need to reserve what cannot come.
    out.reserve(size_t(std::min<uint64_t>(length, uint64_t(in.size()) * 85)));
    size_t p = 6;
    while (p < in.size() && out.size() < length) {
        const uint8_t b = in[p++];
        if (b != guard) {
            out.push_back(b);
            continue;
        }
        if (p >= in.size())
            break;
        const uint8_t count = in[p++];
        if (count == 0) {
            out.push_back(guard);
            continue;
        }
        if (p >= in.size())
            break;
        const uint8_t value = in[p++];
        out.insert(out.end(), std::min<size_t>(count, length - out.size()), value);
    }
    return out;
}

struct InflateStream {
    z_stream z{};
    bool open = false;
    InflateStream() { open = inflateInit2(&z, -MAX_WBITS) == Z_OK; }
    ~InflateStream()
    {
        if (open)
            inflateEnd(&z);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

// Raw DEFLATE data into exactly length bytes; none when the data is malformed,
// ends early or would give more than length bytes.
Result inflateExactly(Block deflated, uint32_t length)
{
    InflateStream stream;
    if (!stream.open || deflated.size() > UINT_MAX)
        return std::nullopt;
    z_stream& z = stream.z;
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = uInt(deflated.size());
    // Grow the output as data arrives, so that a false length costs nothing.
    std::vector<uint8_t> out(std::min<size_t>(length, 1 << 16));
    size_t produced = 0;
    uint8_t spare = 0;
    for (;;) {
        if (produced == out.size() && out.size() < length)
            out.resize(std::min<size_t>(length, out.size() * 2));
        const bool full = produced == length;
        z.next_out = full ? &spare : out.data() + produced;
        z.avail_out = full ? 1 : uInt(out.size() - produced);
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (full && z.avail_out == 0)
            return std::nullopt; // more than the announced length
        if (!full)
            produced = out.size() - z.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK)
            return std::nullopt;
    }
    out.resize(length);
    return out;
}

// ZLIB: length (little-endian), then a zlib stream whose header is skipped.
Result decodeZlib(Block in)
{
    if (in.size() < 7)
        return std::nullopt;
    const uint32_t length = readLE32(&in[1]);
    if (length > ztrMaxDecodedLength)
        return std::nullopt;
    size_t start = 7;
    if (in[6] & 0x20)
        start += 4; // preset dictionary identifier
    if (start > in.size())
        return std::nullopt;
    return inflateExactly(in.subspan(start), length);
}

// DELTA1: level, then bytes summed `level` times.
Result decodeDelta1(Block in)
{
    if (in.size() < 2 || in[1] > 3)
        return std::nullopt;
    std::vector<uint8_t> out(in.begin() + 2, in.end());
    for (int round = 0; round < in[1]; ++round) {
        uint8_t sum = 0;
        for (uint8_t& b : out)
            b = sum = uint8_t(sum + b);
    }
    return out;
}

// DELTA2: level, then 16-bit big-endian values summed `level` times.
Result decodeDelta2(Block in)
{
    if (in.size() < 2 || in[1] > 3)
        return std::nullopt;
    std::vector<uint8_t> out(in.begin() + 2, in.begin() + 2 + ((in.size() - 2) & ~size_t(1)));
    for (int round = 0; round < in[1]; ++round) {
        uint16_t sum = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            sum = uint16_t(sum + readBE16(&out[i]));
            writeBE16(&out[i], sum);
        }
    }
    return out;
}

// DELTA4: level, two padding bytes, then 32-bit big-endian values summed
// `level` times. The result is as long as the bytes after the level allow;
// a last value that the block cuts short counts its missing bytes as zero.
Result decodeDelta4(Block in)
{
    if (in.size() < 2 || in[1] > 3)
        return std::nullopt;
    std::vector<uint8_t> out((in.size() - 2) & ~size_t(3), 0);
    if (in.size() > 4)
        std::copy_n(in.begin() + 4, std::min(out.size(), in.size() - 4), out.begin());
    for (int round = 0; round < in[1]; ++round) {
        uint32_t sum = 0;
        for (size_t i = 0; i < out.size(); i += 4) {
            sum += readBE32(&out[i]);
            writeBE32(&out[i], sum);
        }
    }
    return out;
}

// 16TO8 and 32TO8: each byte a sign-extended value, or the escape 0x80
// followed by the value's own bytes.
Result decodeToBytes(Block in, size_t width)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(std::min<uint64_t>(uint64_t(in.size()) * width, ztrMaxDecodedLength)));
    size_t p = 1;
    while (p < in.size()) {
        if (out.size() + width > ztrMaxDecodedLength)
            return std::nullopt;
        const uint8_t b = in[p];
        if (b == 0x80) {
            if (in.size() - p <= width)
                break; // the escape lacks its bytes
            out.insert(out.end(), in.begin() + long(p) + 1, in.begin() + long(p + 1 + width));
            p += 1 + width;
        } else {
            out.insert(out.end(), width - 1, (b & 0x80) ? 0xFF : 0x00);
            out.push_back(b);
            ++p;
        }
    }
    return out;
}

// FOLLOW1: a table of the likely next byte for each byte, the first byte,
// then the differences from what the table predicts.
Result decodeFollow1(Block in)
{
    if (in.size() < 258)
        return std::nullopt;
    const uint8_t* table = &in[1];
    std::vector<uint8_t> out(in.size() - 257);
    out[0] = in[257];
    for (size_t j = 1; j < out.size(); ++j)
        out[j] = uint8_t(table[out[j - 1]] - in[257 + j]);
    return out;
}

// The correction that integer Chebyshev prediction adds to a sample, from
// the four samples before it (a the nearest).
int64_t chebyshevPrediction(int64_t a, int64_t b, int64_t c, int64_t d)
{
    static const int64_t weights[4][5] = {
        {42, 42, 42, 42, 42}, {39, 24, 0, -24, -39}, {33, -12, -42, -12, 33}, {24, -39, 0, 39, -24}};
    const int64_t f[5] = {139 * a + 11 * b, 57 * a + 93 * b, 75 * (b + c), 93 * c + 57 * d, 11 * c + 139 * d};
    int64_t o[4];
    for (int j = 0; j < 4; ++j) {
        int64_t sum = 0;
        for (int k = 0; k < 5; ++k)
            sum += weights[j][k] * f[k];
        o[j] = int64_t(int32_t(uint32_t(uint64_t(sum)))); // 32-bit arithmetic
    }
    int64_t largest = o[0] == INT32_MIN ? 0 : std::abs(o[0]);
    for (int j = 1; j < 4; ++j)
        largest = std::max(largest, std::abs(o[j]));
    int64_t divisor = 1;
    if (largest > (int64_t(1) << 26)) {
        divisor = largest / (int64_t(1) << 26) + 1;
        for (int64_t& v : o)
            v /= divisor;
    }
    const int64_t u = o[2] + 10 * (o[3] / 3);
    const int64_t e = u / 3;
    const int64_t q = (10 * e + o[1] - o[3]) / 3;
    const int64_t g = 5 * q + o[0] / 2 - u;
    return std::max<int64_t>(0, divisor * (g / 15750));
}

// ICHEB: a padding byte, then 16-bit big-endian words; the first four are
// running sums, each later one the difference from a prediction out of the
// four before it. The words start on the even byte after the padding, as
// the files written by io_lib have them.
Result decodeIcheb(Block in)
{
    if (in.size() < 2)
        return std::nullopt;
    const size_t count = (in.size() - 2) / 2;
    auto word = [&](size_t j) { return readBE16(&in[2 + 2 * j]); };
    std::vector<uint16_t> v(count);
    for (size_t i = 0; i < count && i < 4; ++i) {
        const uint16_t w = word(i);
        v[i] = i == 0 ? uint16_t((w >> 8) | (w << 8)) : uint16_t(v[i - 1] + w);
    }
    for (size_t i = 4; i < count; ++i)
        v[i] = uint16_t(word(i) + chebyshevPrediction(v[i - 1], v[i - 2], v[i - 3], v[i - 4]));
    std::vector<uint8_t> out(count * 2);
    for (size_t i = 0; i < count; ++i)
        writeBE16(&out[2 * i], v[i]);
    return out;
}
} // namespace

Result decodeZtrLayer(Block block)
{
    if (block.empty())
        return std::nullopt;
    switch (block[0]) {
    case ztrRle:
        return decodeRle(block);
    case ztrZlib:
        return decodeZlib(block);
    case ztrDelta1:
        return decodeDelta1(block);
    case ztrDelta2:
        return decodeDelta2(block);
    case ztrDelta4:
        return decodeDelta4(block);
    case ztr16To8:
        return decodeToBytes(block, 2);
    case ztr32To8:
        return decodeToBytes(block, 4);
    case ztrFollow1:
        return decodeFollow1(block);
    case ztrIcheb:
        return decodeIcheb(block);
    default:
        return std::nullopt;
    }
}

std::optional<ZtrDecodedData> decodeChunkData(const uint8_t* bytes, size_t length)
{
    Block block(bytes, length);
    std::vector<uint8_t> held;
    for (int layer = 0; !block.empty() && block[0] != ztrRaw; ++layer) {
        if (layer == ztrMaxLayers)
            return std::nullopt;
        Result next = decodeZtrLayer(block);
        if (!next)
            return std::nullopt;
        held = std::move(*next);
        block = held;
    }
    if (block.empty() || block.size() > UINT32_MAX - 3)
        return std::nullopt;
    ZtrDecodedData data;
    data.length = uint32_t(block.size());
    if (block.data() == held.data())
        data.bytes = std::move(held);
    else
        data.bytes.assign(block.begin(), block.end());
    data.bytes.insert(data.bytes.end(), 3, 0);
    return data;
}

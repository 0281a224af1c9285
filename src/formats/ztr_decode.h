#pragma once
// Decoding of ZTR chunk data: every compression layer is undone until the
// raw format is reached.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The format bytes that lead a block of chunk data.
enum ZtrFormat : uint8_t {
    ztrRaw = 0,
    ztrRle = 1,
    ztrZlib = 2,
    ztrDelta1 = 64,
    ztrDelta2 = 65,
    ztrDelta4 = 66,
    ztr16To8 = 70,
    ztr32To8 = 71,
    ztrFollow1 = 72,
    ztrIcheb = 74,
};

// Largest block RLE and ZLIB may announce, and the most that 16TO8 and
// 32TO8 may expand to; the other formats never give more than they hold.
constexpr uint32_t ztrMaxDecodedLength = 1u << 28;
// Layers undone before a block is refused: a stream that decodes to itself
// would otherwise never reach the raw format.
constexpr int ztrMaxLayers = 16;

struct ZtrDecodedData {
    std::vector<uint8_t> bytes; // format byte 0, the content, then three zero bytes
    uint32_t length = 0;        // counts the format byte, not the three zeros
};

// Undoes one layer: the result starts with the format byte of the next layer.
// None for an unknown format or a block its format cannot decode.
std::optional<std::vector<uint8_t>> decodeZtrLayer(std::span<const uint8_t> block);

// Undoes every layer; none when any of them fails.
std::optional<ZtrDecodedData> decodeChunkData(const uint8_t* bytes, size_t length);

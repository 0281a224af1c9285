#pragma once
// The decoded chunks of a ZTR file, kept with the document.

#include <array>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <vector>

struct ZtrChunk {
    std::array<char, 4> type{}; // file order
    uint32_t metadataLength = 0;
    uint32_t dataLength = 0;      // decoded length, counting the format byte
    std::vector<uint8_t> metadata;
    std::vector<uint8_t> data;    // format byte 0, content, then three zero bytes not counted

    bool hasType(const char* name) const;
};

class CZtrChunks {
public:
    std::vector<ZtrChunk> chunks;

    bool empty() const { return chunks.empty(); }
    void clear() { chunks.clear(); }
    size_t size() const { return chunks.size(); }
};

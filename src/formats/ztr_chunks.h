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
    // The content after the format byte: contentLength() bytes, followed in
    // data by the zero bytes that end every decoded block.
    const uint8_t* content() const;
    uint32_t contentLength() const;
};

class CZtrChunks {
public:
    std::vector<ZtrChunk> chunks;

    bool empty() const { return chunks.empty(); }
    void clear() { chunks.clear(); }
    size_t size() const { return chunks.size(); }

    // The first chunk of that type, or none.
    const ZtrChunk* find(const char* type) const;
    // The value of the first key/value pair, over all TEXT chunks in file
    // order, whose key is exactly key or secondKey; none when no pair matches.
    std::optional<QByteArray> textValue(const char* key, const char* secondKey = nullptr) const;
    // The instrument name that a save as SCF carries over (MACH or RUN_MACHINE_TYPE).
    std::optional<QByteArray> machineName() const { return textValue("MACH", "RUN_MACHINE_TYPE"); }
};

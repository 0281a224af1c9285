#pragma once
// The fixed 128-byte header at the start of every SCF file, and the checks
// that every area it names lies inside the file.

#include "invalid_file_exception.h"

#include <array>
#include <optional>
#include <cstdint>

struct ScfHeader {
    static constexpr uint32_t size = 128;

    uint32_t samples = 0;        // points per channel
    uint32_t samplesOffset = 0;
    uint32_t bases = 0;
    uint32_t basesLeftClip = 0;  // never used: trims travel in the comments
    uint32_t basesRightClip = 0;
    uint32_t basesOffset = 0;
    uint32_t commentsSize = 0;   // counts the closing zero byte
    uint32_t commentsOffset = 0;
    std::array<uint8_t, 4> version{};
    uint32_t sampleSize = 0;     // bytes per sample; meaningful from version 2 on
    uint32_t codeSet = 0;
    uint32_t privateSize = 0;
    uint32_t privateOffset = 0;

    // Reads the header from 128 bytes.
    static ScfHeader parse(const uint8_t* bytes);
    // Writes the header into 128 bytes; the spare area becomes zeros.
    void serialize(uint8_t* bytes) const;

    uint8_t majorVersion() const { return version[0]; }
    // Before 3.10 the base records hold probabilities, not quality values.
    bool holdsProbabilities() const;
    // Version 1 files always have one byte per sample.
    uint32_t effectiveSampleSize() const;
    // Bytes per base: 12-byte records before version 3; version 3 stores
    // positions, four probabilities and the letter (9 bytes) before its spares.
    uint32_t bytesPerBase() const { return majorVersion() < '3' ? 12 : 9; }

    // The first area the header names (the private record aside) that a
    // file of fileLength bytes does not hold, as the check that fails and the
    // header field of its size; none when all fit. No sum wraps.
    std::optional<RefusalReason> areaPastEnd(uint64_t fileLength) const;
    bool privateRecordFits(uint64_t fileLength) const;
};

// Whether offset + count * width still lies within length, without any
// step of the arithmetic wrapping.
bool areaFits(uint64_t offset, uint64_t count, uint64_t width, uint64_t length);

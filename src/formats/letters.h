#pragma once
// Byte tables for base letters: ASCII upper case and nucleotide complement.

#include <array>
#include <cstdint>

using ByteTable = std::array<uint8_t, 256>;

const ByteTable& upperCaseTable();
const ByteTable& complementTable();

inline uint8_t upperBase(uint8_t c)
{
    return upperCaseTable()[c];
}

inline uint8_t complementBase(uint8_t c)
{
    return complementTable()[c];
}

#pragma once
// Byte tables for the IUPAC nucleotide codes, built once and never changed.
// Upper- and lower-case letters always give the same result.

#include "formats/letters.h"

#include <array>
#include <cstdint>
#include <string_view>

// The fifteen IUPAC codes in index order, with the bases each stands for.
struct IupacCode {
    char letter;
    std::string_view bases;
};
const std::array<IupacCode, 15>& iupacCodes();

// Base-mask bits, in the codon order T, C, A, G.
enum BaseBit : uint8_t { kBaseT = 1, kBaseC = 2, kBaseA = 4, kBaseG = 8, kAnyBase = 15 };

constexpr uint8_t kLetterIndexStar = 26;  // "*"
constexpr uint8_t kLetterIndexOther = 27; // anything but a letter or "*"
constexpr uint8_t kCodeIndexSpace = 15;
constexpr uint8_t kCodeIndexOther = 16;
constexpr int kCodeIndexCount = 17;

const ByteTable& lowerCaseTable();
// A-Z and a-z to 0-25, "*" to 26, every other byte to 27.
const ByteTable& letterIndexTable();
// The set of bases a letter stands for; U is T; anything else is any base.
const ByteTable& baseMaskTable();
// IUPAC codes to 0-14, U like T, space to 15, every other byte to 16.
const ByteTable& codeIndexTable();

inline uint8_t lowerBase(uint8_t c) { return lowerCaseTable()[c]; }
inline uint8_t letterIndex(uint8_t c) { return letterIndexTable()[c]; }
inline uint8_t baseMask(uint8_t c) { return baseMaskTable()[c]; }
inline uint8_t codeIndex(uint8_t c) { return codeIndexTable()[c]; }

// True for the IUPAC code letters and U, in either case.
bool isNucleotideCode(uint8_t c);

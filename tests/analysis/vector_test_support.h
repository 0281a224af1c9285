#pragma once
// Helpers shared by the vector library and trimming tests.

#include "analysis/vector_library.h"
#include "formats/base_calls.h"
#include "formats/letters.h"

#include <QByteArray>
#include <QString>

#include <random>
#include <string>
#include <string_view>

inline VectorEntry vectorEntry(const QString& description, std::string_view sequence, int32_t location,
                               int32_t id)
{
    VectorEntry entry;
    entry.description = description;
    entry.sequence = QByteArray(sequence.data(), qsizetype(sequence.size()));
    entry.location = location;
    entry.id = id;
    return entry;
}

// Reproducible random bases.
inline std::string randomBases(size_t count, unsigned seed)
{
    static constexpr char kBases[] = "ACGT";
    std::mt19937 generator(seed);
    std::string bases(count, 'A');
    for (char& base : bases)
        base = kBases[generator() % 4];
    return bases;
}

inline std::string reverseComplementText(std::string_view text)
{
    std::string out(text.rbegin(), text.rend());
    for (char& c : out)
        c = char(complementBase(uint8_t(c)));
    return out;
}

// Calls with one quality for every base and peaks 12 samples apart.
inline CBaseCalls callsWithQuality(std::string_view letters, uint8_t quality)
{
    CBaseCalls calls;
    calls.resize(int32_t(letters.size()));
    for (size_t i = 0; i < letters.size(); ++i) {
        calls.bases[i] = uint8_t(letters[i]);
        calls.positions[i] = int32_t(12 * i + 6);
        calls.quality[i] = quality;
    }
    return calls;
}

// Writes letters over the calls from index on, keeping positions and qualities.
inline void overwriteBases(CBaseCalls& calls, int32_t index, std::string_view letters)
{
    for (size_t i = 0; i < letters.size(); ++i)
        calls.bases[size_t(index) + i] = uint8_t(letters[i]);
}

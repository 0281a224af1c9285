#include "genetic_code.h"

#include "nucleotide_codes.h"

#include <atomic>
#include <bitset>
#include <mutex>

struct CGeneticCode::LazyTable {
    std::once_flag once;
    std::atomic<bool> built{false};
    CodonTable table{};
};

namespace {
constexpr std::array<uint8_t, 4> kCodonBaseMasks{kBaseT, kBaseC, kBaseA, kBaseG};

bool containsCodon(int index, int codon)
{
    const int first = index >> 8, second = (index >> 4) & 15, third = index & 15;
    const int b1 = kCodonBaseMasks[size_t(codon / 16)];
    const int b2 = kCodonBaseMasks[size_t(codon / 4 % 4)];
    const int b3 = kCodonBaseMasks[size_t(codon % 4)];
    return (first & b1) && (second & b2) && (third & b3);
}

CodonEntry entryOf(const CGeneticCode& code, int codon)
{
    return {code.aminoAcid(codon), uint8_t(code.isStart(codon) ? 1 : 0)};
}

CodonEntry resolveAmbiguous(const CGeneticCode& code, int index)
{
    std::bitset<256> letters;
    int last = 0;
    for (int codon = 0; codon < kCodonCount; ++codon) {
        if (!containsCodon(index, codon))
            continue;
        letters.set(code.aminoAcid(codon));
        last = codon;
    }
    if (letters.count() <= 1)
        return entryOf(code, last);
    auto only = [&](char a, char b) { return letters.count() == 2 && letters[uint8_t(a)] && letters[uint8_t(b)]; };
    if (only('D', 'N'))
        return {'B', 0};
    if (only('E', 'Q'))
        return {'Z', 0};
    return {'X', 0};
}
} // namespace

int codonTableIndex(uint8_t b1, uint8_t b2, uint8_t b3)
{
    return baseMask(b1) * 256 + baseMask(b2) * 16 + baseMask(b3);
}

CodonTable makeCodonTable(const CGeneticCode& code)
{
    // An exact codon is the one codon its index stands for, so the same
    // rule fills plain and ambiguous entries alike.
    CodonTable table{};
    for (int index = 0; index < kCodonTableSize; ++index)
        table[size_t(index)] = resolveAmbiguous(code, index);
    return table;
}

CGeneticCode::CGeneticCode(QString name, const std::array<uint8_t, kCodonCount>& aminoAcids,
                           const std::array<bool, kCodonCount>& startFlags)
    : m_name(std::move(name)), m_aminoAcids(aminoAcids), m_startFlags(startFlags),
      m_table(std::make_shared<LazyTable>())
{
}

const CodonTable& CGeneticCode::codonTable() const
{
    std::call_once(m_table->once, [this] {
        m_table->table = makeCodonTable(*this);
        m_table->built.store(true, std::memory_order_release);
    });
    return m_table->table;
}

bool CGeneticCode::hasCodonTable() const
{
    return m_table->built.load(std::memory_order_acquire);
}

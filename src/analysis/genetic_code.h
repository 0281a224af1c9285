#pragma once
// One genetic code: a name, an amino-acid letter and a start flag for each of
// the 64 codons, and the codon table that translates ambiguous codons too.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

constexpr int kCodonCount = 64;
constexpr int kCodonTableSize = 4096;
constexpr uint8_t kStopLetter = '*';

struct CodonEntry {
    uint8_t aminoAcid = 0;
    uint8_t start = 0; // 1 for a start codon
};

using CodonTable = std::array<CodonEntry, kCodonTableSize>;

// Index of three sequence letters in a codon table, from their base masks.
int codonTableIndex(uint8_t b1, uint8_t b2, uint8_t b3);

// Copies share the codon table; it is made the first time any copy
// translates, safely from several threads at once.
class CGeneticCode {
public:
    // Codon c has first base c/16, second (c/4)%4, third c%4, in the order T, C, A, G.
    // aminoAcids holds "A"-"Z" or "*" for each codon.
    CGeneticCode(QString name, const std::array<uint8_t, kCodonCount>& aminoAcids,
                 const std::array<bool, kCodonCount>& startFlags);

    const QString& name() const { return m_name; }
    uint8_t aminoAcid(int codon) const { return m_aminoAcids[size_t(codon)]; }
    bool isStart(int codon) const { return m_startFlags[size_t(codon)]; }

    const CodonTable& codonTable() const;
    // The amino-acid letter of the codon made of three sequence letters.
    uint8_t translate(uint8_t b1, uint8_t b2, uint8_t b3) const
    {
        return codonTable()[size_t(codonTableIndex(b1, b2, b3))].aminoAcid;
    }
    // True once the codon table has been made (for tests of the lazy build).
    bool hasCodonTable() const;

private:
    struct LazyTable;

    QString m_name;
    std::array<uint8_t, kCodonCount> m_aminoAcids{};
    std::array<bool, kCodonCount> m_startFlags{};
    std::shared_ptr<LazyTable> m_table;
};

// The table of a code, with every ambiguous codon resolved: a single amino
// acid when all the codons it can stand for agree, B for D/N, Z for E/Q, X otherwise.
CodonTable makeCodonTable(const CGeneticCode& code);

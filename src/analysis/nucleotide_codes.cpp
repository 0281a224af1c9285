#include "nucleotide_codes.h"

namespace {
uint8_t maskOfBases(std::string_view bases)
{
    uint8_t mask = 0;
    for (char b : bases) {
        switch (b) {
        case 'T': mask |= kBaseT; break;
        case 'C': mask |= kBaseC; break;
        case 'A': mask |= kBaseA; break;
        case 'G': mask |= kBaseG; break;
        default: break;
        }
    }
    return mask;
}

// Sets the entry of both cases of an upper-case letter.
void setLetter(ByteTable& table, char upper, uint8_t value)
{
    table[uint8_t(upper)] = value;
    table[uint8_t(upper - 'A' + 'a')] = value;
}

ByteTable makeLowerCase()
{
    ByteTable t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uint8_t(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
    return t;
}

ByteTable makeLetterIndex()
{
    ByteTable t{};
    t.fill(kLetterIndexOther);
    for (int i = 0; i < 26; ++i)
        setLetter(t, char('A' + i), uint8_t(i));
    t[uint8_t('*')] = kLetterIndexStar;
    return t;
}

ByteTable makeBaseMask()
{
    ByteTable t{};
    t.fill(kAnyBase);
    for (const IupacCode& code : iupacCodes())
        setLetter(t, code.letter, maskOfBases(code.bases));
    setLetter(t, 'U', kBaseT);
    return t;
}

ByteTable makeCodeIndex()
{
    ByteTable t{};
    t.fill(kCodeIndexOther);
    const auto& codes = iupacCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        setLetter(t, codes[i].letter, uint8_t(i));
    setLetter(t, 'U', t[uint8_t('T')]);
    t[uint8_t(' ')] = kCodeIndexSpace;
    return t;
}
} // namespace

const std::array<IupacCode, 15>& iupacCodes()
{
    static const std::array<IupacCode, 15> codes{{
        {'A', "A"}, {'B', "CGT"}, {'C', "C"}, {'D', "AGT"}, {'G', "G"},
        {'H', "ACT"}, {'K', "GT"}, {'M', "AC"}, {'N', "ACGT"}, {'R', "AG"},
        {'S', "CG"}, {'T', "T"}, {'V', "ACG"}, {'W', "AT"}, {'Y', "CT"},
    }};
    return codes;
}

const ByteTable& lowerCaseTable()
{
    static const ByteTable table = makeLowerCase();
    return table;
}

const ByteTable& letterIndexTable()
{
    static const ByteTable table = makeLetterIndex();
    return table;
}

const ByteTable& baseMaskTable()
{
    static const ByteTable table = makeBaseMask();
    return table;
}

const ByteTable& codeIndexTable()
{
    static const ByteTable table = makeCodeIndex();
    return table;
}

bool isNucleotideCode(uint8_t c)
{
    return codeIndex(c) < kCodeIndexSpace;
}

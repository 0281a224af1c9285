#include "analysis/nucleotide_codes.h"
#include "analysis/score_matrix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NucleotideCodes, LetterTablesTreatBothCasesAlike)
{
    for (int c = 'A'; c <= 'Z'; ++c) {
        const uint8_t lower = uint8_t(c - 'A' + 'a');
        EXPECT_EQ(lowerBase(uint8_t(c)), lower);
        EXPECT_EQ(lowerBase(lower), lower);
        EXPECT_EQ(letterIndex(uint8_t(c)), c - 'A');
        EXPECT_EQ(letterIndex(lower), c - 'A');
        EXPECT_EQ(baseMask(uint8_t(c)), baseMask(lower)) << char(c);
        EXPECT_EQ(codeIndex(uint8_t(c)), codeIndex(lower)) << char(c);
    }
    EXPECT_EQ(lowerBase('*'), '*');
    EXPECT_EQ(letterIndex('*'), 26);
    for (uint8_t other : {uint8_t('-'), uint8_t('0'), uint8_t(' '), uint8_t(0), uint8_t(0xC1)})
        EXPECT_EQ(letterIndex(other), 27) << int(other);
}

TEST(NucleotideCodes, BaseMasksFollowTheCodesInTcagBits)
{
    const std::string codes = "ABCDGHKMNRSTUVWY";
    const int expected[] = {4, 11, 2, 13, 8, 7, 9, 6, 15, 12, 10, 1, 1, 14, 5, 3};
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(baseMask(uint8_t(codes[i])), expected[i]) << codes[i];
    for (uint8_t other : {uint8_t('E'), uint8_t('X'), uint8_t('-'), uint8_t('*'), uint8_t('?')})
        EXPECT_EQ(baseMask(other), 15) << char(other);
}

TEST(NucleotideCodes, CodeIndexFollowsTheIupacOrder)
{
    const std::string order = "ABCDGHKMNRSTVWY";
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(codeIndex(uint8_t(order[i])), i) << order[i];
    EXPECT_EQ(codeIndex('U'), codeIndex('T'));
    EXPECT_EQ(codeIndex('u'), codeIndex('T'));
    EXPECT_EQ(codeIndex(' '), 15);
    for (uint8_t other : {uint8_t('X'), uint8_t('E'), uint8_t('-'), uint8_t('\t'), uint8_t(0)})
        EXPECT_EQ(codeIndex(other), 16) << int(other);
}

struct ScoreCase {
    char x;
    char y;
    int score;
};

TEST(ScoreMatrix, TellingCells)
{
    const ScoreCase cases[] = {
        {'A', 'A', 2},  {'A', 'G', -6}, {'A', 'R', -1}, {'A', 'W', -1}, {'A', 'N', -2},
        {'R', 'R', -1}, {'B', 'B', -2}, {'D', 'B', -3}, {'N', 'N', -2}, {'C', 'S', -1},
        {'A', 'V', -2}, {'H', 'H', -2}, {'M', 'N', -2}, {'R', 'Y', -6}, {'K', 'B', -2},
        {'D', 'H', -3}, {'K', 'K', -1}, {'A', 'M', -1},
        {'T', 'U', 2},  {'a', 'R', -1}, {'g', 'c', -6},
        // Space scores like a gap; anything else like a mismatch.
        {' ', 'A', -4}, {' ', 'N', -4}, {' ', ' ', 0},  {' ', '-', -4},
        {'-', 'A', -6}, {'-', 'N', -6}, {'-', '-', -6}, {'X', 'X', -6}, {'*', '?', -6},
    };
    for (const ScoreCase& c : cases) {
        EXPECT_EQ(letterScore(uint8_t(c.x), uint8_t(c.y)), c.score) << c.x << " against " << c.y;
        EXPECT_EQ(letterScore(uint8_t(c.y), uint8_t(c.x)), c.score) << c.y << " against " << c.x;
    }
}

TEST(ScoreMatrix, IsSymmetricAndOnlyPlainBasesScoreAFullMatch)
{
    const ScoreMatrix& m = scoreMatrix();
    for (int i = 0; i < kCodeIndexCount; ++i) {
        for (int j = 0; j < kCodeIndexCount; ++j) {
            EXPECT_EQ(m[i][j], m[j][i]) << i << "," << j;
            EXPECT_LE(m[i][j], kMatchScore);
        }
    }
    const std::string plain = "ACGT";
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j)
            if (m[i][j] == kMatchScore) {
                EXPECT_EQ(i, j);
                EXPECT_NE(plain.find(iupacCodes()[size_t(i)].letter), std::string::npos);
            }
}

} // namespace

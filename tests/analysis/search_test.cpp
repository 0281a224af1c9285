#include "analysis_test_support.h"

#include "analysis/genetic_code_list.h"
#include "analysis/sequence_search.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "support/shared_traces.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr auto fwd = SearchDirection::forward;
constexpr auto back = SearchDirection::backward;

struct ExactCase {
    const char* sequence;
    const char* query;
    int32_t start;
    SearchDirection direction;
    bool reverse;
    int32_t expected;
};

TEST(ExactSearch, IupacRulesReverseComplementAndDirection)
{
    const ExactCase cases[] = {
        // Query N takes every base; a sequence N only query N.
        {"GATTACA", "N", 0, fwd, false, 0},
        {"NNNN", "A", 0, fwd, false, -1},
        {"NNNN", "N", 0, fwd, false, 0},
        // A query code must stand for every base the sequence letter stands for.
        {"CCGACC", "R", 0, fwd, false, 2},
        {"TTRTT", "RT", 0, fwd, false, 2},
        {"TTRTT", "VT", 0, fwd, false, 2},
        {"CCRCC", "DC", 0, fwd, false, 2},
        {"TTRTT", "NT", 0, fwd, false, 0},
        {"TTRTT", "AT", 0, fwd, false, -1},
        {"TTRTT", "ST", 0, fwd, false, -1},
        // Case is ignored, U is T.
        {"gattaca", "TAC", 0, fwd, false, 3},
        {"GATTACA", "tac", 0, fwd, false, 3},
        {"CCTCC", "U", 0, fwd, false, 2},
        {"CCuCC", "T", 0, fwd, false, 2},
        // Letters that are no nucleotide code match themselves only.
        {"ACXGT", "X", 0, fwd, false, 2},
        {"EEE", "N", 0, fwd, false, -1},
        {"ACE", "NE", 0, fwd, false, 1},
        // "*", digits, spaces and other bytes match nothing, themselves included.
        {"AC*GT", "*", 0, fwd, false, -1},
        {"**--", "N", 0, fwd, false, -1},
        {"A1", "1", 0, fwd, false, -1},
        {"A B", " ", 0, fwd, false, -1},
        // Reverse complement of the query.
        {"GGGAAAGG", "TTT", 0, fwd, true, 3},
        {"GGGAAAGG", "TTT", 0, fwd, false, -1},
        {"TTGCTAA", "ARC", 0, fwd, true, 2},
        {"AAATTTCCC", "GGG", 8, back, true, 6},
        // Start and direction.
        {"ACGACGACG", "ACG", 1, fwd, false, 3},
        {"ACGACGACG", "ACG", 7, fwd, false, -1},
        {"ACGACGACG", "ACG", 8, back, false, 6},
        {"ACGACGACG", "ACG", 5, back, false, 3},
        {"ACGACGACG", "ACG", 2, back, false, 0},
        {"ACGACGACG", "ACG", -1, back, false, -1},
        {"ACG", "ACGT", 0, fwd, false, -1},
        {"ACG", "ACGT", 5, back, false, -1},
        {"ACG", "", 0, fwd, false, -1},
    };
    for (const ExactCase& c : cases) {
        EXPECT_EQ(findExact(basesOf(c.sequence), basesOf(c.query), c.start, c.direction, c.reverse), c.expected)
            << c.query << " in " << c.sequence << " from " << c.start
            << (c.direction == back ? " backward" : " forward") << (c.reverse ? " with reverse" : "");
    }
}

TEST(ExactSearch, MatchRuleForCodesAndOtherLetters)
{
    // Query letter first, sequence letter second.
    EXPECT_TRUE(nucleotideMatches('N', 'R'));
    EXPECT_FALSE(nucleotideMatches('R', 'N'));
    for (char q : std::string("RDVN"))
        EXPECT_TRUE(nucleotideMatches(uint8_t(q), 'R')) << q;
    for (char q : std::string("ACGTUBHKMSWY"))
        EXPECT_FALSE(nucleotideMatches(uint8_t(q), 'R')) << q;
    for (char own : std::string("EFIJLOPQXZ")) {
        EXPECT_TRUE(nucleotideMatches(uint8_t(own), uint8_t(own + 'a' - 'A'))) << own;
        EXPECT_FALSE(nucleotideMatches('N', uint8_t(own))) << own;
        EXPECT_FALSE(nucleotideMatches(uint8_t(own), 'A')) << own;
    }
}

struct TranslationCase {
    const char* sequence;
    const char* query;
    int32_t start;
    SearchDirection direction;
    int32_t expected;
};

TEST(TranslationSearch, AminoAcidRulesInAllFrames)
{
    const TranslationCase cases[] = {
        // M then anything but J, O, U or a stop: the ATG at 2 is followed by TAA.
        {"CCATGTAACCATGNNNGG", "MX", 0, fwd, 10},
        {"CCATGTAACCATGNNNGG", "mx", 0, fwd, 10},
        {"CCTAACC", "*", 0, fwd, 2},
        {"TAA", "X", 0, fwd, -1},
        {"ATN", "X", 0, fwd, 0},
        {"GAT", "B", 0, fwd, 0},
        {"AAT", "b", 0, fwd, 0},
        {"RAY", "B", 0, fwd, 0},
        {"RAY", "D", 0, fwd, -1},
        {"GAA", "B", 0, fwd, -1},
        {"CAA", "Z", 0, fwd, 0},
        {"GAA", "z", 0, fwd, 0},
        {"SAR", "Z", 0, fwd, 0},
        {"SAR", "E", 0, fwd, -1},
        {"ATGAAAATGAAA", "MK", 1, fwd, 6},
        {"ATGAAAATGAAA", "MK", 7, fwd, -1},
        {"ATGAAAATGAAA", "MK", 11, back, 6},
        {"ATGAAAATGAAA", "MK", 5, back, 0},
        {"ATGAAA", "MKK", 0, fwd, -1},
        {"ATGAAA", "", 0, fwd, -1},
    };
    for (const TranslationCase& c : cases) {
        EXPECT_EQ(findInTranslation(basesOf(c.sequence), basesOf(c.query), builtInGeneticCode(), c.start,
                                    c.direction),
                  c.expected)
            << c.query << " in " << c.sequence << " from " << c.start;
    }
    EXPECT_TRUE(aminoAcidMatches('X', 'X'));
    for (uint8_t t : {uint8_t('J'), uint8_t('O'), uint8_t('U'), uint8_t('*')})
        EXPECT_FALSE(aminoAcidMatches('X', t)) << char(t);
    EXPECT_TRUE(aminoAcidMatches('*', '*'));
}

TEST(TranslationSearch, UsesTheDocumentsGeneticCode)
{
    const auto mito = parseGeneticCodeLine(
        u"Vertebrate Mitochondrial; FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG");
    ASSERT_TRUE(mito);
    const CGeneticCodeList codes({builtInGeneticCode(), *mito});
    TraceRecord record;
    record.edited = makeCalls("CCAGA", {});
    SearchRequest stop;
    stop.query = "*";
    stop.translation = true;
    stop.reverse = true; // ignored for protein queries
    record.geneticCode = 1;
    EXPECT_EQ(findSequence(record, stop, 0, codes), 2);
    record.geneticCode = 0;
    EXPECT_EQ(findSequence(record, stop, 0, codes), -1);
    stop.query = "R";
    EXPECT_EQ(findSequence(record, stop, 0, codes), 2);
}

struct AlignCase {
    std::string sequence;
    const char* query;
    int32_t percent;
    int32_t start;
    SearchDirection direction;
    bool reverse;
    int32_t expected;
};

TEST(AlignmentSearch, ThresholdLocalMaximaAndStartOfSequence)
{
    const std::string q = "ACGTTGCA", g8 = "GGGGGGGG", rc = reverseComplemented(q);
    const AlignCase cases[] = {
        {g8 + q + g8, "ACGTTGCA", 100, 0, fwd, false, 8},
        // At 100 % every letter must be a plain base equal to the sequence letter.
        {g8 + "ACGTNGCA" + g8, "ACGTTGCA", 100, 0, fwd, false, -1},
        {g8 + q + g8, "ACGTNGCA", 100, 0, fwd, false, -1},
        {g8 + "acgttgca" + g8, "ACGTTGCA", 100, 0, fwd, false, 8},
        // One deleted, inserted or ambiguous base still reaches 85 %.
        {g8 + "ACGTGCA" + g8, "ACGTTGCA", 85, 0, fwd, false, 8},
        {g8 + "ACGTATGCA" + g8, "ACGTTGCA", 85, 0, fwd, false, 8},
        {g8 + "ACGTRGCA" + g8, "ACGTTGCA", 85, 0, fwd, false, 8},
        // At 50 % the bases just before the match also score enough, but
        // only the local maximum is a hit.
        {g8 + q + g8, "ACGTTGCA", 50, 0, fwd, false, 8},
        // Base 0 is only the fallback when nothing else qualifies.
        {q + g8 + q, "ACGTTGCA", 100, 0, fwd, false, 16},
        {q + "GGGGGGGGGGGG", "ACGTTGCA", 100, 0, fwd, false, 0},
        {q + g8 + q, "ACGTTGCA", 100, 1, fwd, false, 16},
        {q + g8 + q, "ACGTTGCA", 100, 2, fwd, false, 16},
        {q + g8 + q, "ACGTTGCA", 100, 17, fwd, false, -1},
        {g8 + q + g8, "ACGTTGCA", 100, 8, fwd, false, 8},
        {g8 + q + g8, "ACGTTGCA", 100, 9, fwd, false, -1},
        // The end of the query aligned at base 0, its start hanging off the read.
        {"TGCAGGGGGGGGGGGG", "ACGTTGCA", 80, 0, fwd, false, 0},
        {"TGCAGGGGGGGGGGGG", "ACGTTGCA", 90, 0, fwd, false, -1},
        // ... but no letter at all aligned is no match, even below a threshold of 0.
        {"C", "A", 60, 0, fwd, false, -1},
        // At 60 % a query of ten letters has a threshold of -4, which a suffix
        // reaches by skipping its one letter: base 0 still needs a letter on it.
        {std::string(300, 'G'), "ACACACACAC", 60, 0, fwd, false, -1},
        {std::string(300, 'G'), "ACACACACAC", 60, 299, back, false, -1},
        {"CAC" + std::string(20, 'G'), "ACACACACAC", 60, 0, fwd, false, 0},
        {"CAC" + std::string(20, 'G'), "ACACACACAC", 60, 22, back, false, 0},
        // A mismatch on base 0 still counts as a letter aligned there.
        {"GCAC" + std::string(20, 'G'), "ACACACACAC", 60, 0, fwd, false, 0},
        // Backward: the largest hit at or before the start, else the fallback.
        {q + g8 + q, "ACGTTGCA", 100, 23, back, false, 16},
        {q + g8 + q, "ACGTTGCA", 100, 15, back, false, 0},
        {g8 + q + g8, "ACGTTGCA", 100, 8, back, false, 8},
        {g8 + q + g8, "ACGTTGCA", 100, 7, back, false, -1},
        // The last position has a right neighbour of -1: at score -2 it is no hit.
        {"GGGGA", "AC", 0, 4, back, false, 1},
        // Reverse complement: forward keeps the smaller, backward the larger hit.
        {"GGGG" + rc + "GGGG", "ACGTTGCA", 100, 0, fwd, true, 4},
        {"GGGG" + rc + "GGGG", "ACGTTGCA", 100, 0, fwd, false, -1},
        {"GGGG" + rc + "GGGG" + q + "GGGG", "ACGTTGCA", 100, 0, fwd, true, 4},
        {"GGGG" + rc + "GGGG" + q + "GGGG", "ACGTTGCA", 100, 27, back, true, 16},
        {g8, "", 50, 0, fwd, false, -1},
        {"", "ACGT", 50, 0, fwd, false, -1},
    };
    for (const AlignCase& c : cases) {
        EXPECT_EQ(findAlignment(basesOf(c.sequence), basesOf(c.query), c.percent, c.start, c.direction, c.reverse),
                  c.expected)
            << c.query << " in " << c.sequence << " at " << c.percent << "% from " << c.start
            << (c.direction == back ? " backward" : " forward") << (c.reverse ? " with reverse" : "");
    }
}

TEST(AlignmentSearch, BackwardRegionEndsFourThirdsOfTheQueryPastTheStart)
{
    // From start a the scores see bases up to a + 4L/3 and no further, nor
    // past the end of the read: a match needing more bases goes unseen.
    const AlignCase cases[] = {
        // GGG over GTTGG needs bases 4 to 8, the last base the region holds.
        {"TTTTGTTGGTTTT", "GGG", 60, 4, back, false, 4},
        // The same when base 8 is also the last of the read.
        {"TTTTGTTGG", "GGG", 60, 4, back, false, 4},
        // 4L/3 rounds after the product: GGGG over GGTTGG needs bases 4 to 9.
        {"TTTTGGTTGGTTTT", "GGGG", 67, 4, back, false, 4},
        // Nine G over GGGGTTTTTGGGGG need bases 4 to 17, one more than the
        // region holds, and score below the threshold without it.
        {"TTTTGGGGTTTTTGGGGGTTTT", "GGGGGGGGG", 63, 4, back, false, -1},
    };
    for (const AlignCase& c : cases) {
        EXPECT_EQ(findAlignment(basesOf(c.sequence), basesOf(c.query), c.percent, c.start, c.direction, c.reverse),
                  c.expected)
            << c.query << " in " << c.sequence << " at " << c.percent << "% from " << c.start;
    }
    // The read ends before its bytes do: a perfect GGG lies just past it.
    const std::string_view bytes = "TTTTTTTGGGGGGG";
    EXPECT_EQ(findAlignment(basesOf(bytes.substr(0, 9)), basesOf("GGG"), 100, 8, back, false), -1);
    EXPECT_EQ(findAlignment(basesOf(bytes), basesOf("GGG"), 100, 8, back, false), 8);
}

TEST(AlignmentSearch, ExtremePercentagesNeitherOverflowNorMatchWrongly)
{
    const std::string s = "GGGGACGTTGCAGGGG";
    EXPECT_EQ(findAlignment(basesOf(s), basesOf("ACGTTGCA"), 2147483647, 0, fwd, false), -1);
    EXPECT_EQ(findAlignment(basesOf(s), basesOf("ACGTTGCA"), -2147483647 - 1, 0, fwd, false),
              findAlignment(basesOf(s), basesOf("ACGTTGCA"), -100, 0, fwd, false));
}

TEST(Search, RequestChoosesTheKindOfSearch)
{
    const std::string s = "GGGGACGTAGCAGGGG";
    SearchRequest request;
    request.query = "ACGTTGCA";
    EXPECT_EQ(findSequence(basesOf(s), request, builtInGeneticCode(), 0), -1);
    request.align = true;
    request.percent = 85;
    EXPECT_EQ(findSequence(basesOf(s), request, builtInGeneticCode(), 0), 4);
    request.backward = true;
    EXPECT_EQ(findSequence(basesOf(s), request, builtInGeneticCode(), 15), 4);
    request.query = "TGCAACGT"; // the reverse complement of the query above
    EXPECT_EQ(findSequence(basesOf(s), request, builtInGeneticCode(), 15), -1);
    request.reverse = true;
    EXPECT_EQ(findSequence(basesOf(s), request, builtInGeneticCode(), 15), 4);
    const std::vector<uint8_t> reversed = reverseComplementOf(basesOf("ACGTTGCAu"));
    EXPECT_EQ(std::string(reversed.begin(), reversed.end()), "aTGCAACGT");
}

TEST(Search, RealReadFindsItsOwnBasesExactlyAndByAlignment)
{
    SKIP_WITHOUT_SHARED_TRACES();
    TraceRecord record;
    loadTrace(sharedTracePath(QStringLiteral("3730.ab1")), record);
    ASSERT_GT(record.edited.size(), 400);
    const QByteArray slice(reinterpret_cast<const char*>(record.edited.bases.data()) + 300, 20);
    SearchRequest request;
    request.query = slice;
    EXPECT_EQ(findSequence(record, request, 0, applicationGeneticCodes()), 300);

    // One base changed: not exact any more, but 85 % similar; checked with an
    // independent model of the scoring on the same read.
    QByteArray changed = slice;
    changed[10] = changed[10] == 'A' ? 'C' : 'A';
    request.query = changed;
    EXPECT_EQ(findSequence(record, request, 0, applicationGeneticCodes()), -1);
    request.align = true;
    request.percent = 85;
    EXPECT_EQ(findSequence(record, request, 0, applicationGeneticCodes()), 300);
    EXPECT_EQ(findSequence(record, request, 301, applicationGeneticCodes()), -1);
    request.percent = 100;
    EXPECT_EQ(findSequence(record, request, 0, applicationGeneticCodes()), -1);
    request.percent = 85;
    request.backward = true;
    EXPECT_EQ(findSequence(record, request, record.edited.size() - 1, applicationGeneticCodes()), 300);

    request.backward = false;
    const std::vector<uint8_t> reversed = reverseComplementOf(bytesOf(changed));
    request.query = QByteArray(reinterpret_cast<const char*>(reversed.data()), qsizetype(reversed.size()));
    EXPECT_EQ(findSequence(record, request, 0, applicationGeneticCodes()), -1);
    request.reverse = true;
    EXPECT_EQ(findSequence(record, request, 0, applicationGeneticCodes()), 300);
}

} // namespace

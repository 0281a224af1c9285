#include "analysis/vector_alignment.h"
#include "analysis/vector_matching.h"

#include "vector_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const std::string kVector = "GTAAAACGACGGCCAGTGCC";  // 20 bases
const std::string kAdapter = "CTGTCTCTTATACACATCTG"; // 20 bases

BaseSpan spanOf(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A random read of n bases, all of quality 40, with letters written in.
std::string readWith(size_t n, std::initializer_list<std::pair<size_t, std::string>> pieces, unsigned seed = 7)
{
    std::string read = randomBases(n, seed);
    for (const auto& [at, letters] : pieces)
        read.replace(at, letters.size(), letters);
    return read.substr(0, n);
}

VectorMatch find5(const std::string& read, const CVectorSeqs& library, int32_t percent = 85)
{
    return find5PrimeVector(callsWithQuality(read, 40), library, percent);
}

VectorMatch find3(const std::string& read, int32_t start, const CVectorSeqs& library, int32_t percent = 85)
{
    return find3PrimeVector(callsWithQuality(read, 40), start, library, percent);
}

CVectorSeqs libraryOf(const std::string& sequence, int32_t location, int32_t id = 11)
{
    return CVectorSeqs({vectorEntry(u"entry"_s, sequence, location, id)});
}

TEST(VectorAlignment, WeightsAndThresholds)
{
    EXPECT_EQ(readBaseWeight('N', 50), 5);
    EXPECT_EQ(readBaseWeight('n', 0), 5);
    EXPECT_EQ(readBaseWeight('A', 0), 40);
    EXPECT_EQ(readBaseWeight('A', 1), 40);
    EXPECT_EQ(readBaseWeight('A', 2), 2);
    EXPECT_EQ(readBaseWeight('g', 60), 60);
    EXPECT_EQ(vectorRatingThreshold(85), 17);
    EXPECT_EQ(vectorRatingThreshold(100), 32);
    EXPECT_EQ(vectorRatingThreshold(50), -16);
    EXPECT_EQ(vectorRatingThreshold(0), -64);
}

TEST(VectorAlignment, RatingsOfMatchesMismatchesAndGaps)
{
    std::string mismatched = kVector;
    mismatched[10] = mismatched[10] == 'A' ? 'C' : 'A';
    std::string shortened = kVector;
    shortened.erase(10, 1);
    struct Case {
        const char* what;
        std::string inRead;
        VectorHit hit;
    };
    const Case cases[] = {
        // Every base matched: 16 x (20 x 2w) / 20w.
        {"perfect", kVector, {24, 32}},
        // One mismatch: (19 x 2 - 6) w over 20w, 25.6.
        {"one mismatch", mismatched, {24, 25}},
        // A vector base missing from the read: 19 pairs, one gap of 4
        // weighed by the read base beside it: 16 x 34w / 20w.
        {"one base missing", shortened, {23, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string read = readWith(300, {{5, c.inRead}});
        const CWeightedRead weighted(callsWithQuality(read, 40));
        EXPECT_EQ(align5Prime(weighted, spanOf(kVector), -64), c.hit);
    }
}

TEST(VectorAlignment, PoorBasesWeighLittle)
{
    std::string read = readWith(300, {{5, kVector}});
    read[15] = read[15] == 'A' ? 'C' : 'A';
    CBaseCalls calls = callsWithQuality(read, 40);
    calls.quality[15] = 2;
    // (19 x 2 x 40 - 6 x 2) / (19 x 40 + 2) = 1.979..., rated 31 instead of 25.
    EXPECT_EQ(align5Prime(CWeightedRead(calls), spanOf(kVector), 17), (VectorHit{24, 31}));
    // An N weighs 5 whatever its quality.
    calls.bases[15] = 'N';
    calls.quality[15] = 60;
    EXPECT_EQ(align5Prime(CWeightedRead(calls), spanOf(kVector), 17).rating, 16 * (19 * 80 - 2 * 5) / (19 * 40 + 5));
}

TEST(VectorAlignment, ShortOverlapsAtTheEndsAreNotRated)
{
    // The read begins inside the vector: 12 bases of it are enough, 10 not.
    EXPECT_EQ(align5Prime(CWeightedRead(callsWithQuality(readWith(100, {{0, kVector.substr(8)}}), 40)),
                          spanOf(kVector), 17),
              (VectorHit{11, 32}));
    EXPECT_FALSE(align5Prime(CWeightedRead(callsWithQuality(readWith(100, {{0, kVector.substr(10)}}), 40)),
                             spanOf(kVector), 17)
                     .found());
    // The read ends inside the adapter: the same at the other end.
    const CWeightedRead twelve(callsWithQuality(readWith(100, {{88, kAdapter.substr(0, 12)}}), 40));
    EXPECT_EQ(align3Prime(twelve, 0, spanOf(kAdapter), 17), (VectorHit{88, 32}));
    const CWeightedRead ten(callsWithQuality(readWith(100, {{90, kAdapter.substr(0, 10)}}), 40));
    EXPECT_FALSE(align3Prime(ten, 0, spanOf(kAdapter), 17).found());
    // Shorter vectors are rated once they fit whole.
    const std::string six = "ACGTTG";
    EXPECT_EQ(align5Prime(CWeightedRead(callsWithQuality(readWith(40, {{0, six}}), 40)), spanOf(six), 32),
              (VectorHit{5, 32}));
    // A read of one base, or no vector, gives nothing.
    EXPECT_FALSE(align5Prime(CWeightedRead(callsWithQuality("A", 40)), spanOf(six), -64).found());
    EXPECT_FALSE(align5Prime(CWeightedRead(callsWithQuality("ACGTACGT", 40)), {}, -64).found());
    EXPECT_FALSE(align3Prime(CWeightedRead(callsWithQuality("ACGTACGT", 40)), 8, spanOf(six), -64).found());
}

TEST(VectorSearch, AnchoredVectorsMustEndNearTheReadStart)
{
    // (10 x 20) / 9 = 22: the last base of an anchored 20-base vector may be
    // read base 22 at the latest.
    struct Case {
        int32_t location;
        size_t start;
        int32_t expected;
    };
    const Case cases[] = {
        {kVectorAt5PrimeAnchored, 3, 23},
        {kVectorAt5PrimeAnchored, 4, -1},
        {kVectorAt5Prime, 4, 24},
        {kVectorAtEitherEnd, 4, 24},
        {kVectorAt3Prime, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "location " << c.location << " at " << c.start);
        const VectorMatch match = find5(readWith(400, {{c.start, kVector}}), libraryOf(kVector, c.location));
        EXPECT_EQ(match.index, c.expected);
        EXPECT_EQ(match.id, c.expected < 0 ? -1 : 11);
    }
}

TEST(VectorSearch, FivePrimeHitsMustEndBeforeBase200)
{
    const CVectorSeqs library = libraryOf(kVector, kVectorAt5Prime);
    EXPECT_EQ(find5(readWith(400, {{180, kVector}}), library).index, 200);
    EXPECT_EQ(find5(readWith(400, {{181, kVector}}), library).index, -1);
    // The best hit decides: a perfect one past base 200 hides a poorer early one.
    std::string poorer = kVector;
    poorer[12] = poorer[12] == 'A' ? 'C' : 'A';
    EXPECT_EQ(find5(readWith(400, {{20, poorer}}), library).index, 40);
    EXPECT_EQ(find5(readWith(400, {{20, poorer}, {250, kVector}}), library).index, -1);
}

TEST(VectorSearch, HundredPercentTakesOnlyPerfectGapFreeMatches)
{
    const CVectorSeqs library = libraryOf(kVector, kVectorAt5Prime);
    std::string mismatched = kVector;
    mismatched[9] = mismatched[9] == 'A' ? 'C' : 'A';
    std::string shortened = kVector;
    shortened.erase(9, 1);
    EXPECT_EQ(find5(readWith(300, {{10, kVector}}), library, 100).index, 30);
    EXPECT_EQ(find5(readWith(300, {{10, mismatched}}), library, 100).index, -1);
    EXPECT_EQ(find5(readWith(300, {{10, shortened}}), library, 100).index, -1);
    EXPECT_EQ(find5(readWith(300, {{10, mismatched}}), library, 85).index, 30);
    EXPECT_EQ(find5(readWith(300, {{10, shortened}}), library, 85).index, 29);
    // The 3' end follows the same rule.
    const CVectorSeqs adapter = libraryOf(kAdapter, kVectorAt3Prime);
    std::string poorAdapter = kAdapter;
    poorAdapter[5] = poorAdapter[5] == 'A' ? 'C' : 'A';
    EXPECT_EQ(find3(readWith(300, {{250, kAdapter}}), 0, adapter, 100).index, 250);
    EXPECT_EQ(find3(readWith(300, {{250, poorAdapter}}), 0, adapter, 100).index, 300);
}

TEST(VectorSearch, EitherEndEntriesAreFoundInBothOrientations)
{
    const std::string reversed = reverseComplementText(kAdapter);
    // Reverse-complemented at the read start: found at the 5' end only when
    // the entry may lie at either end.
    EXPECT_EQ(find5(readWith(300, {{2, reversed}}), libraryOf(kAdapter, kVectorAtEitherEnd)).index, 22);
    EXPECT_EQ(find5(readWith(300, {{2, reversed}}), libraryOf(kAdapter, kVectorAt5Prime)).index, -1);
    // And at the 3' end.
    EXPECT_EQ(find3(readWith(300, {{260, reversed}}), 0, libraryOf(kAdapter, kVectorAtEitherEnd)).index, 260);
    EXPECT_EQ(find3(readWith(300, {{260, reversed}}), 0, libraryOf(kAdapter, kVectorAt3Prime)).index, 300);
    EXPECT_EQ(find3(readWith(300, {{260, kAdapter}}), 0, libraryOf(kAdapter, kVectorAt5Prime)).index, 300);
}

TEST(VectorSearch, ThreePrimeSearchLooksOnlyFromItsStart)
{
    const std::string reversed = reverseComplementText(kAdapter);
    const std::string read = readWith(300, {{100, kAdapter}, {200, reversed}});
    const CVectorSeqs forwardOnly = libraryOf(kAdapter, kVectorAt3Prime);
    const CVectorSeqs eitherEnd = libraryOf(kAdapter, kVectorAtEitherEnd);
    EXPECT_EQ(find3(read, 0, forwardOnly), (VectorMatch{100, 11}));
    // Searched from its second base, the adapter still counts, with its
    // first base as a gap (rated 16 x (19 x 2 - 4) / 20 = 27) ...
    EXPECT_EQ(find3(read, 101, forwardOnly).index, 101);
    // ... but not with half of it left out.
    EXPECT_EQ(find3(read, 110, forwardOnly), (VectorMatch{300, -1}));
    // Forward, a hit right where the search starts counts ...
    EXPECT_EQ(find3(read, 100, forwardOnly).index, 100);
    // ... reverse-complemented it does not, one base later it does.
    EXPECT_EQ(find3(read, 200, eitherEnd).index, 300);
    EXPECT_EQ(find3(read, 199, eitherEnd).index, 200);
    // A start past the read searches nothing.
    EXPECT_EQ(find3(read, 300, eitherEnd).index, 300);
    EXPECT_EQ(find3(read, 5000, eitherEnd).index, 300);
}

TEST(VectorSearch, OnlyEnabledVisibleEntriesCountAndTiesGoToTheEarlierOne)
{
    const std::string read = readWith(300, {{10, kVector}, {270, kAdapter}});
    VectorEntry disabled = vectorEntry(u"disabled"_s, kVector, kVectorAt5Prime, 1);
    disabled.enabled = false;
    VectorEntry hidden = vectorEntry(u"hidden"_s, kVector, kVectorAt5Prime, 2);
    hidden.hidden = true;
    const VectorEntry empty = vectorEntry(u"empty"_s, "", kVectorAtEitherEnd, 3);
    EXPECT_EQ(find5(read, CVectorSeqs({disabled, hidden, empty})).index, -1);

    CVectorSeqs library({disabled, hidden, empty, vectorEntry(u"first"_s, kVector, kVectorAt5Prime, 4),
                         vectorEntry(u"second"_s, kVector, kVectorAtEitherEnd, 5),
                         vectorEntry(u"adapter A"_s, kAdapter, kVectorAt3Prime, 6),
                         vectorEntry(u"adapter B"_s, kAdapter, kVectorAtEitherEnd, 7)});
    EXPECT_EQ(find5(read, library), (VectorMatch{30, 4}));
    EXPECT_EQ(find3(read, 30, library), (VectorMatch{270, 6}));
    // A better rating wins over an earlier entry.
    std::string poorer = kVector;
    poorer[3] = poorer[3] == 'A' ? 'C' : 'A';
    CVectorSeqs ranked({vectorEntry(u"poorer"_s, poorer, kVectorAt5Prime, 8),
                        vectorEntry(u"exact"_s, kVector, kVectorAt5Prime, 9)});
    EXPECT_EQ(find5(read, ranked), (VectorMatch{30, 9}));
}

} // namespace

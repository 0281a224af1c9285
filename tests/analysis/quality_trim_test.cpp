/*
 * Checks the window scans that find the first and last acceptable base of a read, and the trim
 * command built on them. Table rows drive `leftQualityScan` and `rightQualityScan` over padded
 * base calls and give expected base indices. The `TraceRecord` tests then check that `qualityTrim`
 * turns those indices into sample positions and fills or overwrites the trims and vectors.
 * `trimLowQuality` must report a change only when one exists, so applying its result and calling
 * it again yields nothing.
 */
#include "analysis_test_support.h"

#include "analysis/quality_trim.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "support/shared_traces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> repeat(int value, int count)
{
    // Gives `count` copies of `value`; for example, `repeat(5, 3)` is {5, 5, 5}.
    return std::vector<int>(size_t(count), value);
}

// Concatenates the parts in order; for example, `join({{20}, repeat(14, 8)})` gives nine values,
// starting with 20.
std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One scan row: the expected left scan result, and the expected right scan result when it starts
// at base `rightStart`. -1 is expected where the read has no usable quality at all.
struct ScanCase {
    const char* what;
    std::string letters; // padded with "A" to the number of qualities
    std::vector<int> quality;
    int32_t rightStart;
    int32_t left;
    int32_t right;
};

TEST(QualityScan, LeftAndRightScansWithWindow10AndThreshold15)
{
    // With window 10 and threshold 15, a window passes at a sum of 150. In "average exactly Q", 20
    // + 8 × 14 + 18 = 150 gives 0. With 17 the sum is 149, so the scan slides on to base 9. The
    // right result is one past the last kept base: "low 3' end" keeps bases 0-29 and gives 30.
    const ScanCase cases[] = {
        {"first window averages exactly Q", "", join({repeat(15, 10), repeat(40, 10)}), 0, 0, 20},
        {"average exactly Q, base 0 below Q", "", join({{20}, repeat(14, 8), {18}, repeat(30, 10)}), 0, 0, 20},
        {"average just below Q slides on", "", join({{20}, repeat(14, 8), {17}, repeat(30, 10)}), 0, 9, 20},
        {"six typed bases in the window stop the scan", "",
         join({{5, 5}, repeat(0, 6), {5, 5}, repeat(40, 10)}), 0, 2, 20},
        {"five typed bases do not", "", join({{5, 5}, repeat(0, 5), {5, 5, 5}, repeat(40, 10)}), 0, 4, 20},
        {"N without quality is not a typed base", "AANNNNNN",
         join({{5, 5}, repeat(0, 6), {5, 5}, repeat(40, 10)}), 0, 10, 20},
        {"typed bases at the 3' end", "", join({repeat(40, 20), {5, 5}, repeat(0, 6), {5, 5}}), 0, 0, 28},
        {"low 3' end", "", join({repeat(40, 30), repeat(5, 15)}), 0, 0, 30},
        {"read shorter than W", "", {5, 20, 3, 30, 4}, 0, 1, 4},
        {"read as long as W", "", {3, 3, 3, 3, 20, 3, 3, 3, 3, 3}, 0, 4, 5},
        {"every base below Q", "", repeat(10, 30), 0, 30, 0},
        {"every base below Q, right scan from n", "", repeat(10, 30), 30, 30, 30},
        {"right scan stops at its start", "", repeat(5, 30), 20, 30, 20},
        {"no quality values at either end", "", repeat(0, 20), 0, -1, -1},
        {"good throughout", "", repeat(40, 30), 0, 0, 30},
        {"empty read", "", {}, 0, -1, -1},
    };
    const QualityTrimParams params{10, 15};
    for (const ScanCase& c : cases) {
        std::string letters = c.letters;
        // Pads the letters with 'A' to one per quality value, so most rows can leave `letters`
        // empty.
        letters.resize(c.quality.size(), 'A');
        const CBaseCalls calls = makeCalls(letters, c.quality);
        EXPECT_EQ(leftQualityScan(calls, params), c.left) << c.what;
        EXPECT_EQ(rightQualityScan(calls, c.rightStart, params), c.right) << c.what;
    }
}

TEST(QualityScan, WindowOfZeroCountsAsOneAndHugeThresholdsTrimEverything)
{
    // With a window of 0 acting as 1, single bases decide. Base 2 is the first at 30, and base 3
    // is the last, so the right result is 4.
    const CBaseCalls calls = makeCalls("AAAAAA", {5, 5, 30, 30, 5, 5});
    EXPECT_EQ(leftQualityScan(calls, {0, 15}), 2);
    EXPECT_EQ(rightQualityScan(calls, 0, {0, 15}), 4);
    // W x Q beyond 32 bits: no window is good enough and no base acceptable.
    EXPECT_EQ(leftQualityScan(calls, {4000000000u, 4000000000u}), 6);
    // A result equal to the read length, 6, means no base was kept from the left.
    EXPECT_EQ(leftQualityScan(calls, {3, 4000000000u}), 6);
}

// 26 bases, peaks at 10, 20 ... 260, in 300 samples: three poor bases at each end.
TraceRecord poorEndsRecord()
{
    TraceRecord record;
    record.traces.channelCount = 4;
    record.traces.pointCount = 300;
    // Bases 3 to 22 pass the threshold. Base i peaks at sample 10 × (i + 1).
    record.edited = makeCalls(std::string(26, 'C'), join({repeat(5, 3), repeat(30, 20), repeat(5, 3)}));
    record.hasQuality = true;
    return record;
}

TEST(QualityTrim, ForcedTrimRecomputesBothEndsAsSamplePositions)
{
    // A forced trim replaces both existing trims and resets both vectors to -1. The right end is
    // placed before base 23, whose peak at 240 gives 237 by the same rule as the left end.
    TraceRecord record = poorEndsRecord();
    record.leftTrim = 5;
    record.rightTrim = 280;
    record.leftVector = 2;
    record.rightVector = 3;
    // Base 3 peaks at 40 after base 2 at 30: the boundary is 40 - 3.
    EXPECT_EQ(qualityTrim(record, {}, true), (TrimState{37, 237, -1, -1}));
}

// An unforced trim computes only ends that are -1. An end that is already set keeps its trim and
// its vector.
TEST(QualityTrim, UnforcedTrimOnlyFillsMissingEnds)
{
    TraceRecord record = poorEndsRecord();
    record.rightTrim = 280;
    record.rightVector = 3;
    EXPECT_EQ(qualityTrim(record, {}, false), (TrimState{37, 280, -1, 3}));

    record.leftTrim = 75;
    record.leftVector = 1;
    EXPECT_EQ(qualityTrim(record, {}, false), trimStateOf(record));

    record.rightTrim = -1;
    EXPECT_EQ(qualityTrim(record, {}, false), (TrimState{75, 237, 1, -1}));
}

TEST(QualityTrim, RightEndIsScannedFromTheExistingLeftTrim)
{
    TraceRecord record = poorEndsRecord();
    // At quality 10 every base fails, so the right scan returns its starting base.
    record.edited.quality.assign(26, 10); // every base below Q
    // The right scan starts at base 10, whose peak at 110 gives a boundary of 107. From a left
    // trim of 0 it starts at base 0, giving 0.
    record.leftTrim = 100;               // bases 0-9 lie at or before it
    EXPECT_EQ(qualityTrim(record, {}, false).rightTrim, 107);
    record.leftTrim = 0;
    EXPECT_EQ(qualityTrim(record, {}, false).rightTrim, 0);
    // Forced, the left scan runs off the end: the whole read is trimmed.
    EXPECT_EQ(qualityTrim(record, {}, true), (TrimState{300, 300, -1, -1}));
}

TEST(QualityTrim, ReadsWithoutQualityAtTheEndsOrAtAll)
{
    TraceRecord record = poorEndsRecord();
    // Only bases 12 and 13 carry quality. The expected result is a left trim of 0 and an unset
    // right trim.
    const std::vector<int> typedEnds = join({repeat(0, 12), repeat(30, 2), repeat(0, 12)});
    record.edited.quality.assign(typedEnds.begin(), typedEnds.end());
    EXPECT_EQ(qualityTrim(record, {}, true), (TrimState{0, -1, -1, -1}));

    // Without quality, a forced trim returns the record's own state, and the command is
    // unavailable.
    record.hasQuality = false;
    record.leftTrim = 50;
    record.leftVector = 4;
    EXPECT_EQ(qualityTrim(record, {}, true), trimStateOf(record));
    EXPECT_FALSE(canTrimLowQuality(record));
    EXPECT_FALSE(trimLowQuality(record, {}));
}

TEST(QualityTrim, CommandRecordsAChangeOnlyOnce)
{
    TraceRecord record;
    // A default record has no quality, so the command is disabled.
    EXPECT_FALSE(canTrimLowQuality(record));
    record = poorEndsRecord();
    EXPECT_TRUE(canTrimLowQuality(record));
    const auto first = trimLowQuality(record, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (TrimState{37, 237, -1, -1}));
    // Once the first result is applied, a second call finds nothing to move and returns empty.
    applyTrimState(record, *first);
    EXPECT_FALSE(trimLowQuality(record, {}));

    // Same trims set by vectors: nothing moves, so nothing is recorded or changed.
    record.leftVector = 0;
    EXPECT_FALSE(trimLowQuality(record, {}));
}

TEST(QualityTrim, RealReadKeepsItsGoodMiddle)
{
    SKIP_WITHOUT_SHARED_TRACES();
    TraceRecord record;
    loadTrace(sharedTracePath(QStringLiteral("3730.ab1")), record);
    ASSERT_TRUE(record.hasQuality);
    const QualityTrimParams params{10, 15};
    // Bases 10 and 1139 of 1165, found by an independent model of the scans
    // over the qualities that Biopython reads from the same file.
    EXPECT_EQ(leftQualityScan(record.edited, params), 10);
    EXPECT_EQ(rightQualityScan(record.edited, 10, params), 1139);
    const auto trims = trimLowQuality(record, params);
    ASSERT_TRUE(trims);
    const int32_t points = record.traces.pointCount;
    EXPECT_EQ(trims->leftTrim, record.edited.boundaryBefore(10, points));
    EXPECT_EQ(trims->rightTrim, record.edited.boundaryBefore(1139, points));
    EXPECT_EQ(record.edited.indexAtPosition(trims->leftTrim), 10);
}

} // namespace

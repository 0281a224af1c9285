// The fixed trims: T bases cut at the start, L bases kept after the left
// trim, ends that already have a trim left alone.

#include "analysis_test_support.h"

#include "analysis/fixed_trims.h"
#include "formats/trace_record.h"

#include <gtest/gtest.h>

namespace {
// n bases, peaks 10 samples apart from sample 10, curves long enough for all.
TraceRecord untrimmed(int32_t n)
{
    TraceRecord r;
    r.edited = makeCalls(std::string(size_t(n), 'A'), {});
    r.traces.channelCount = 4;
    r.traces.pointCount = 10 * (n + 1);
    return r;
}

// A trim as the base index it stands before; -1 stays -1.
int32_t indexOf(const TraceRecord& r, int32_t trim)
{
    return trim < 0 ? -1 : r.edited.indexAtPosition(trim);
}

TEST(FixedTrims, CutAtTheStartAndKeepALength)
{
    struct Case {
        const char* what;
        int32_t n, trim5, length;
        int32_t leftIndex, rightIndex; // -1: no trim at that end
    } cases[] = {
        {"900 bases, cut 20, keep 500", 900, 20, 500, 20, 520},
        {"kept length ends one base before the last", 10, 2, 7, 2, 9},
        {"kept length ends exactly at the last base: no right trim", 10, 2, 8, 2, -1},
        {"kept length beyond the end: no right trim", 10, 2, 50, 2, -1},
        {"length only counts from the first base", 10, 0, 4, -1, 4},
        {"neither setting: nothing", 10, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceRecord r = untrimmed(c.n);
        applyFixedTrims(r, c.trim5, c.length);
        EXPECT_EQ(indexOf(r, r.leftTrim), c.leftIndex);
        EXPECT_EQ(indexOf(r, r.rightTrim), c.rightIndex);
    }
}

TEST(FixedTrims, CutOfTheWholeReadEndsAtTheLastSample)
{
    TraceRecord r = untrimmed(10);
    applyFixedTrims(r, 10, 5);
    EXPECT_EQ(r.leftTrim, r.traces.pointCount);
    EXPECT_EQ(r.rightTrim, -1) << "nothing is left to keep a length of";
}

TEST(FixedTrims, ExistingTrimsStayAndTheLengthCountsFromTheLeftOne)
{
    TraceRecord r = untrimmed(100);
    r.applyTrimIndices(30, -1);
    const int32_t left = r.leftTrim;
    r.leftVector = 7;
    r.rightVector = 8;
    applyFixedTrims(r, 5, 40);
    EXPECT_EQ(r.leftTrim, left);
    EXPECT_EQ(r.leftVector, 7) << "an end that had a trim keeps its vector mark";
    EXPECT_EQ(indexOf(r, r.rightTrim), 70);
    EXPECT_EQ(r.rightVector, -1) << "an end trimmed here is no vector's";
}
} // namespace

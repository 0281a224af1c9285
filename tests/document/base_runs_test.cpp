// The run operations on base calls that the editing operations and their
// undo records are built on: every index and count is limited to the
// entries that exist, and the three arrays always stay equally long.

#include "formats/base_calls.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Letters a, b, c ... with positions 10, 20 ... and quality 1, 2 ...
CBaseCalls lettered(int32_t n)
{
    CBaseCalls calls;
    calls.resize(n);
    for (int32_t i = 0; i < n; ++i) {
        calls.bases[size_t(i)] = uint8_t('a' + i);
        calls.positions[size_t(i)] = 10 * (i + 1);
        calls.quality[size_t(i)] = uint8_t(i + 1);
    }
    return calls;
}

std::string letters(const CBaseCalls& calls)
{
    EXPECT_EQ(calls.positions.size(), calls.bases.size());
    EXPECT_EQ(calls.quality.size(), calls.bases.size());
    return std::string(calls.bases.begin(), calls.bases.end());
}

constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();

TEST(BaseRuns, CopyRunTakesWhatExists)
{
    const CBaseCalls calls = lettered(6);
    const struct {
        int64_t first, count;
        const char* expected;
    } cases[] = {
        {1, 3, "bcd"}, {4, 10, "ef"}, {-2, 3, "a"}, {6, 2, ""}, {9, 2, ""}, {2, 0, ""}, {2, -4, ""}, {3, kHuge, "def"},
    };
    for (const auto& c : cases) {
        const CBaseCalls run = calls.copyRun(c.first, c.count);
        EXPECT_EQ(letters(run), c.expected) << c.first << "," << c.count;
    }
    const CBaseCalls run = calls.copyRun(2, 2);
    EXPECT_EQ(run.positions, (std::vector<int32_t>{30, 40}));
    EXPECT_EQ(run.quality, (std::vector<uint8_t>{3, 4}));
}

TEST(BaseRuns, ReplaceRunPutsTheRunInPlaceOfTheLimitedCount)
{
    const CBaseCalls run = lettered(2); // "ab", positions 10, 20
    const struct {
        int64_t first, count;
        const char* expected;
    } cases[] = {
        {0, 0, "abcdefgh"}, // inserted at the start
        {6, 0, "cdefghab"}, // appended
        {2, 3, "cdabh"},   // three entries replaced by two
        {-3, 1, "abdefgh"}, // a negative start is the start
        {4, kHuge, "cdefab"},
        {7, 1, "cdefgh"},  // past the end: nothing
    };
    for (const auto& c : cases) {
        CBaseCalls calls = lettered(8);
        calls.bases.erase(calls.bases.begin(), calls.bases.begin() + 2); // "cdefgh"
        calls.positions.erase(calls.positions.begin(), calls.positions.begin() + 2);
        calls.quality.erase(calls.quality.begin(), calls.quality.begin() + 2);
        calls.replaceRun(c.first, c.count, run);
        EXPECT_EQ(letters(calls), c.expected) << c.first << "," << c.count;
    }
    CBaseCalls calls = lettered(4);
    calls.replaceRun(1, 2, run);
    EXPECT_EQ(calls.positions, (std::vector<int32_t>{10, 10, 20, 40}));
    EXPECT_EQ(calls.quality, (std::vector<uint8_t>{1, 1, 2, 4}));
    calls.replaceRun(1, 2, CBaseCalls()); // an empty run deletes
    EXPECT_EQ(letters(calls), "ad");
}

TEST(BaseRuns, InsertOneAndDeleteRangeKeepToTheirGuards)
{
    CBaseCalls calls = lettered(4);
    calls.insertOne(4, 0, 'X', 7, 45);
    calls.insertOne(0, 0, 'Y', 8, 5);
    calls.insertOne(2, 9, 'Z', 9, 15); // replaces at most what is there
    EXPECT_EQ(letters(calls), "YaZ");
    EXPECT_EQ(calls.positions, (std::vector<int32_t>{5, 10, 15}));
    EXPECT_EQ(calls.quality, (std::vector<uint8_t>{8, 1, 9}));
    calls.insertOne(-1, 0, 'Q', 1, 1);
    calls.insertOne(4, 0, 'Q', 1, 1);
    calls.insertOne(1, -1, 'Q', 1, 1);
    EXPECT_EQ(letters(calls), "YaZ");

    const struct {
        int64_t first, count;
        const char* expected;
    } deletions[] = {
        {1, 2, "adef"}, {-2, 3, "bcdef"}, {4, kHuge, "abcd"}, {6, 1, "abcdef"}, {2, 0, "abcdef"}, {-kHuge, kHuge, "abcdef"},
    };
    for (const auto& d : deletions) {
        CBaseCalls six = lettered(6);
        six.deleteRange(d.first, d.count);
        EXPECT_EQ(letters(six), d.expected) << d.first << "," << d.count;
    }
}

TEST(BaseRuns, SpliceGrowsTheThreeArraysTogetherByASmallMargin)
{
    CBaseCalls calls = lettered(64);
    calls.bases.shrink_to_fit();
    calls.positions.shrink_to_fit();
    calls.quality.shrink_to_fit();
    calls.splice(10, 0, 1);
    // 65 entries: room for 65 + 65 / 32 + 1 = 68.
    EXPECT_GE(calls.bases.capacity(), 68u);
    EXPECT_LT(calls.bases.capacity(), 130u); // not doubled
    EXPECT_GE(calls.positions.capacity(), calls.bases.capacity());
    EXPECT_GE(calls.quality.capacity(), calls.bases.capacity());
    EXPECT_EQ(letters(calls).substr(9, 3), std::string("j\0k", 3));
}

} // namespace

// The in-memory trace: letter tables, channels, base calls, run dates and
// whole-record reverse complement.

#include "formats/base_calls.h"
#include "formats/letters.h"
#include "formats/quality.h"
#include "formats/run_date_time.h"
#include "formats/trace_record.h"
#include "formats/traces.h"

#include <gtest/gtest.h>
#include <string>

namespace {
std::string complementOf(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += char(complementBase(uint8_t(c)));
    return out;
}

CBaseCalls callsAt(const std::vector<int32_t>& positions, const std::string& letters = {})
{
    CBaseCalls calls;
    calls.resize(int32_t(positions.size()));
    calls.positions = positions;
    for (size_t i = 0; i < positions.size(); ++i)
        calls.bases[i] = uint8_t(i < letters.size() ? letters[i] : 'A');
    return calls;
}

TEST(Letters, ComplementTable)
{
    EXPECT_EQ(complementOf("ACGTRYKMBDHVN"), "TGCAYRMKVHDBN");
    EXPECT_EQ(complementOf("acgtn"), "tgcan");
    // U pairs with A, but A goes back to T; other bytes stay.
    EXPECT_EQ(complementOf("U-*?"), "A-*?");
    EXPECT_EQ(complementOf("EFIJLOPQSXZ"), "EFIJLOPQSXZ");
    EXPECT_EQ(upperBase('a'), 'A');
    EXPECT_EQ(upperBase('z'), 'Z');
    EXPECT_EQ(upperBase(0xE9), 0xE9);
}

TEST(Traces, EmptyTraceHasMaxOneAndNoSignalText)
{
    CTraces t;
    t.recomputeMax();
    EXPECT_EQ(t.maxValue, 1);
    QString text = QStringLiteral("x");
    EXPECT_FALSE(t.signalText(QStringLiteral("Signal "), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(t.maxInRange(0, 100), 1);
}

CTraces twoChannels()
{
    CTraces t;
    t.channelCount = 2;
    t.pointCount = 5;
    t.channels[0] = {{0, 5, 640, 3, 1}, 'A'};
    t.channels[1] = {{1, 2, 3, 700, 0}, 'R'};
    t.recomputeMax();
    return t;
}

TEST(Traces, MaximaAndRanges)
{
    CTraces t = twoChannels();
    EXPECT_EQ(t.maxValue, 700);
    EXPECT_EQ(t.maxInRange(0, 2), 10) << "never below maxValue / 64";
    EXPECT_EQ(t.maxInRange(-5, 8), 640);
    EXPECT_EQ(t.maxInRange(3, 100), 700);
    t.channels[0].samples = {0, 0, 0, 0, 0};
    t.channels[1].samples = {0, 0, 0, 0, 0};
    t.recomputeMax();
    EXPECT_EQ(t.maxValue, 1);
    EXPECT_EQ(t.maxInRange(0, 5), 1) << "never zero";
}

TEST(Traces, ReverseComplementMirrorsSamplesAndLetters)
{
    CTraces t = twoChannels();
    t.reverseComplement();
    EXPECT_EQ(t.channels[0].base, 'T');
    EXPECT_EQ(t.channels[1].base, 'Y');
    EXPECT_EQ(t.channels[0].samples, (std::vector<int32_t>{1, 3, 640, 5, 0}));
}

TEST(Traces, SignalText)
{
    CTraces t = twoChannels();
    t.channelCount = 4;
    t.channels[2].base = 'G';
    t.channels[3].base = 'T';
    t.signal = {93, 134, 7, 52};
    QString text;
    ASSERT_TRUE(t.signalText(QStringLiteral("S/N "), text));
    EXPECT_EQ(text, QStringLiteral("S/N A:93 R:134 G:7 T:52"));
    t.channels[2].base = 0; // a channel without a letter ends the text
    ASSERT_TRUE(t.signalText({}, text));
    EXPECT_EQ(text, QStringLiteral("A:93 R:134 "));
}

TEST(BaseCalls, IndexAtPosition)
{
    std::vector<int32_t> peaks;
    for (int i = 0; i < 45; ++i)
        peaks.push_back(10 + 12 * i); // 10 ... 538
    CBaseCalls calls = callsAt(peaks);
    struct Case {
        int32_t x;
        int32_t expected;
    } cases[] = {
        {-7, 0}, {0, 0}, {9, 0}, {10, 0}, {11, 1}, {21, 1}, {22, 2}, {250, 20},
        {251, 21}, {538, 45}, {539, 45}, {100000, 45},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calls.indexAtPosition(c.x), c.expected) << "x = " << c.x;
    EXPECT_EQ(CBaseCalls().indexAtPosition(50), 0);
}

TEST(BaseCalls, IndexAtPositionStepsBackOverZeroPeaks)
{
    // Peaks at 0 (unplaced bases) after the first do not count as "before".
    CBaseCalls calls = callsAt({5, 0, 0, 30});
    EXPECT_EQ(calls.indexAtPosition(20), 1);
}

TEST(BaseCalls, BoundaryBefore)
{
    CBaseCalls calls = callsAt({100, 110, 112});
    EXPECT_EQ(calls.boundaryBefore(1, 500), 107) << "10 apart: later peak minus 3";
    EXPECT_EQ(calls.boundaryBefore(2, 500), 110) << "2 apart: earlier peak";
    EXPECT_EQ(calls.boundaryBefore(3, 500), 500);
    EXPECT_EQ(calls.boundaryBefore(9, 500), 500);
}

TEST(BaseCalls, AverageSpacing)
{
    EXPECT_EQ(callsAt({40}).averageSpacing(), 0.0f);
    EXPECT_EQ(CBaseCalls().averageSpacing(), 0.0f);
    EXPECT_FLOAT_EQ(callsAt({10, 20, 40}).averageSpacing(), 15.0f);
}

TEST(BaseCalls, SpliceKeepsArraysParallel)
{
    CBaseCalls calls = callsAt({1, 2, 3, 4}, "ACGT");
    calls.quality = {10, 20, 30, 40};
    calls.splice(1, 2, 3);
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls.positions, (std::vector<int32_t>{1, 0, 0, 0, 4}));
    EXPECT_EQ(calls.quality, (std::vector<uint8_t>{10, 0, 0, 0, 40}));
    EXPECT_EQ(calls.bases[4], 'T');
    calls.splice(4, 10, 0); // a count past the end removes what is there
    EXPECT_EQ(calls.size(), 4);
}

TEST(BaseCalls, HasQualityValuesIgnoresZeroAndOne)
{
    CBaseCalls calls = callsAt({1, 2}, "AC");
    calls.quality = {1, 0};
    EXPECT_FALSE(calls.hasQualityValues());
    calls.quality = {1, 2};
    EXPECT_TRUE(calls.hasQualityValues());
}

TEST(BaseCalls, ReverseComplement)
{
    CBaseCalls calls = callsAt({10, 20, 35}, "AGn");
    calls.quality = {5, 6, 7};
    calls.reverseComplement(100);
    EXPECT_EQ(std::string(calls.bases.begin(), calls.bases.end()), "nCT");
    EXPECT_EQ(calls.positions, (std::vector<int32_t>{64, 79, 89}));
    EXPECT_EQ(calls.quality, (std::vector<uint8_t>{7, 6, 5}));
}

TEST(RunDateTimeText, Forms)
{
    RunDateTime d;
    EXPECT_TRUE(d.text(QStringLiteral("Run")).isEmpty());
    d.year = 2019;
    d.month = 2;
    d.day = 7;
    EXPECT_EQ(d.text(), QStringLiteral("Mar 7, 2019"));
    d.hour = 14;
    d.minute = 5;
    d.second = 9;
    EXPECT_EQ(d.text(), QStringLiteral("Mar 7, 2019, 14:05:09"));
    EXPECT_EQ(d.text(QStringLiteral("Started")), QStringLiteral("Started Mar 7, 2019, 14:05:09"));
    EXPECT_EQ(d.text8("Run"), QByteArray("Run Mar 7, 2019, 14:05:09"));
    d.month = 11;
    d.hour = 60;
    EXPECT_EQ(d.text8(), QByteArray("Dec 7, 2019"));
}

TEST(RunDateTimeText, NowFillsDateAndTime)
{
    RunDateTime d;
    d.now();
    EXPECT_GE(d.year, 2024);
    EXPECT_LT(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LT(d.hour, 24);
}

TEST(Quality, ProbabilityScaleConversion)
{
    struct Case {
        int in, out;
    } cases[] = {{0, 0}, {1, 0}, {128, 3}, {230, 10}, {253, 21}, {254, 24}, {255, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(phredFromProbability(uint8_t(c.in)), c.out) << c.in;
}

TEST(TraceRecordModel, DefaultsAndSourceKind)
{
    TraceRecord r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.codeSet, 2);
    EXPECT_EQ(r.saveType, 1);
    EXPECT_EQ(r.lane, -1);
    EXPECT_EQ(r.leftTrim, -1);
    EXPECT_EQ(r.rightVector, -1);
    EXPECT_EQ(r.runStart.hour, 60);
    EXPECT_EQ(r.sourceKind(), SourceKind::scf);
    r.ztr.chunks.emplace_back();
    EXPECT_EQ(r.sourceKind(), SourceKind::ztr);
    r.clear(11);
    EXPECT_TRUE(r.ztr.empty());
    EXPECT_EQ(r.geneticCode, 11);
}

TEST(TraceRecordModel, ReverseComplementMirrorsTrims)
{
    TraceRecord r;
    r.traces.channelCount = 1;
    r.traces.pointCount = 8000;
    r.traces.channels[0] = {std::vector<int32_t>(8000, 1), 'A'};
    r.edited = callsAt({100, 200}, "AC");
    r.leftTrim = 100;
    r.leftVector = 3;
    r.reverseComplement();
    EXPECT_EQ(r.leftTrim, -1);
    EXPECT_EQ(r.rightTrim, 7900);
    EXPECT_EQ(r.rightVector, 3);
    EXPECT_EQ(r.leftVector, -1);
    EXPECT_TRUE(r.reversed);
    EXPECT_TRUE(r.original.empty()) << "an empty original stays empty";
    EXPECT_EQ(r.edited.positions, (std::vector<int32_t>{7799, 7899}));
    EXPECT_EQ(r.traces.channels[0].base, 'T');
    r.reverseComplement();
    EXPECT_FALSE(r.reversed);
    EXPECT_EQ(r.leftTrim, 100);
    EXPECT_EQ(r.rightTrim, -1);
}
} // namespace

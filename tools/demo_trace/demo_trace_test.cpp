// The demonstration trace looks like a real read: right in the middle, weak
// at both ends, mixed peaks called as such, and it reads back from its file.
#include "demo_trace.h"
#include "formats/abif_writer.h"
#include "formats/trace_loader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

namespace {

double meanQuality(const CBaseCalls& calls, int from, int to)
{
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += calls.quality[size_t(i)];
    return sum / (to - from);
}

TEST(DemoTrace, CallsTheSimulatedSequenceWhereTheSignalIsGood)
{
    const DemoTrace demo = simulateDemoTrace();
    const CBaseCalls& calls = demo.record.edited;
    const int n = calls.size();
    ASSERT_EQ(n, demo.truth.size());
    int wrong = 0;
    for (int i = 40; i < n - 120; ++i) {
        const bool mixed = std::find(demo.mixedBases.begin(), demo.mixedBases.end(), i) != demo.mixedBases.end();
        if (!mixed)
            wrong += calls.bases[size_t(i)] != uint8_t(demo.truth[i]);
    }
    EXPECT_LE(wrong, 3) << "the middle of the read is called right";
    for (int i : demo.mixedBases)
        EXPECT_TRUE(QByteArray("RYKMSW").contains(char(calls.bases[size_t(i)]))) << "base " << i;
    for (int i = 1; i < n; ++i)
        ASSERT_LT(calls.positions[size_t(i - 1)], calls.positions[size_t(i)]);
}

TEST(DemoTrace, QualityIsHighInTheMiddleAndPoorAtBothEnds)
{
    const DemoTrace demo = simulateDemoTrace();
    const CBaseCalls& calls = demo.record.edited;
    const int n = calls.size();
    const double start = meanQuality(calls, 0, 12);
    const double middle = meanQuality(calls, 100, n - 200);
    const double end = meanQuality(calls, n - 40, n);
    EXPECT_GT(middle, 40);
    EXPECT_LT(start, middle - 20);
    EXPECT_LT(end, middle - 20);
    for (int i : demo.mixedBases)
        EXPECT_LT(calls.quality[size_t(i)], 25) << "a mixed peak is not trusted";
}

TEST(DemoTrace, SignalRisesThenFallsSlowly)
{
    const DemoTrace demo = simulateDemoTrace();
    const CTraces& traces = demo.record.traces;
    const int32_t third = traces.pointCount / 3;
    const int32_t early = traces.maxInRange(third / 2, third / 2);
    const int32_t late = traces.maxInRange(2 * third, third);
    EXPECT_GT(early, late);
    EXPECT_GT(late, early / 4) << "still readable near the end";
}

TEST(DemoTrace, ReadsBackFromItsAbifFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("demo.ab1"));
    const DemoTrace demo = simulateDemoTrace();
    writeAbif(path, demo.record);
    TraceRecord back;
    loadTrace(path, back);
    EXPECT_EQ(back.edited.bases, demo.record.edited.bases);
    EXPECT_EQ(back.edited.positions, demo.record.edited.positions);
    EXPECT_EQ(back.edited.quality, demo.record.edited.quality);
    EXPECT_EQ(back.traces.pointCount, demo.record.traces.pointCount);
    EXPECT_EQ(back.traces.channels[1].samples, demo.record.traces.channels[1].samples);
    EXPECT_EQ(back.sampleName, QStringLiteral("Tracora demo"));
}

TEST(DemoTrace, SameSeedSameTraceOtherSeedOtherNoise)
{
    const DemoTrace a = simulateDemoTrace(5);
    const DemoTrace b = simulateDemoTrace(5);
    const DemoTrace c = simulateDemoTrace(6);
    EXPECT_EQ(a.record.traces.channels[0].samples, b.record.traces.channels[0].samples);
    EXPECT_NE(a.record.traces.channels[0].samples, c.record.traces.channels[0].samples);
}

} // namespace

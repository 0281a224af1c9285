// Every real SCF file beside the checkout read and compared with what io_lib
// found in it.

#include "support/test_names.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "support/shared_traces.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
class SharedScf : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedScf, ReadsAsIoLibDoes)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString name = QString::fromLatin1(GetParam());
    const QJsonObject expected = expectedFor(name);
    ASSERT_EQ(expected.value(QLatin1String("format")).toString(), QStringLiteral("scf"));

    TraceRecord r;
    EXPECT_EQ(loadTrace(sharedTracePath(name), r).format, TraceFormat::Scf);
    expectCallsMatch(r.edited, expected.value(QLatin1String("edited")).toObject(), QStringLiteral("edited"));
    expectTracesByLetter(r.traces, expected.value(QLatin1String("tracesByLetter")), QStringLiteral("traces"));
    EXPECT_TRUE(r.original.empty());
    EXPECT_EQ(r.rawTraces.channelCount, 0);
    EXPECT_EQ(r.hasQuality, r.edited.hasQualityValues());
    EXPECT_EQ(r.saveType, 2);
    EXPECT_FALSE(r.scfComments.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, SharedScf,
                         ::testing::Values("310_v2.scf", "310_v2_8bit.scf", "310_v3.scf", "3730.scf"),
                         [](const auto& param) { return testCaseName(param.param); });

// The comment block of the files made from 310.ab1 by makeSCF.
TEST(SharedScf, CommentKeysOfAConvertedFile)
{
    SKIP_WITHOUT_SHARED_TRACES();
    for (const char* name : {"310_v2.scf", "310_v3.scf"}) {
        SCOPED_TRACE(name);
        TraceRecord r;
        loadTrace(sharedTracePath(QString::fromLatin1(name)), r);
        EXPECT_EQ(r.sampleName, QStringLiteral("D11F"));
        EXPECT_EQ(r.comment, QStringLiteral("Hassan,Ina"));
        EXPECT_EQ(r.lane, 15);
        EXPECT_FLOAT_EQ(r.spacing, 13.84f);
        EXPECT_EQ(r.traces.signal, (std::array<int32_t, 4>{134, 52, 93, 134}));
        EXPECT_EQ(r.runStart.text8(), QByteArray("Feb 19, 2009, 1:19:30"));
        EXPECT_EQ(r.runStop.text8(), QByteArray("Feb 19, 2009, 4:04:15"));
        EXPECT_FALSE(r.reversed);
        EXPECT_EQ(r.leftTrim, -1);
        EXPECT_EQ(r.rightTrim, -1);
    }
}
} // namespace

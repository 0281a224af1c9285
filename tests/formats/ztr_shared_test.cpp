// Every real ZTR file beside the checkout read and compared with what an
// independent reader found in it. The three files hold one trace at three
// compression levels, so everything else they give must agree too.

#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "support/shared_traces.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class SharedZtr : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedZtr, ReadsAsTheIndependentReaderDoes)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString name = QString::fromLatin1(GetParam());
    const QJsonObject expected = expectedFor(name);
    ASSERT_FALSE(expected.isEmpty());

    TraceRecord r;
    EXPECT_EQ(loadTrace(sharedTracePath(name), r).format, TraceFormat::Ztr);
    expectCallsMatch(r.edited, expected.value(QLatin1String("edited")).toObject(), QStringLiteral("edited"));
    expectTracesByLetter(r.traces, expected.value(QLatin1String("tracesByLetter")), QStringLiteral("traces"));
    EXPECT_EQ(r.hasQuality, r.edited.hasQualityValues());
    EXPECT_TRUE(r.original.empty());
    EXPECT_EQ(r.sourceKind(), SourceKind::ztr);
    EXPECT_EQ(r.saveType, 2);

    TraceRecord least;
    loadTrace(sharedTracePath(QStringLiteral("3730_ztr1.ztr")), least);
    EXPECT_EQ(r.sampleName, least.sampleName);
    EXPECT_FALSE(r.sampleName.isEmpty());
    EXPECT_NE(r.sampleName, QFileInfo(name).completeBaseName()) << "the name comes from the file's text";
    EXPECT_EQ(r.comment, least.comment);
    EXPECT_EQ(r.lane, least.lane);
    EXPECT_FLOAT_EQ(r.spacing, least.spacing);
    EXPECT_EQ(r.traces.signal, least.traces.signal);
    EXPECT_TRUE(r.traces.hasSignal());
    EXPECT_EQ(r.reversed, least.reversed);
    EXPECT_EQ(r.leftTrim, least.leftTrim);
    EXPECT_EQ(r.rightTrim, least.rightTrim);
    EXPECT_EQ(r.runStop, least.runStop);
    EXPECT_EQ(r.ztr.machineName(), least.ztr.machineName());
    EXPECT_TRUE(r.ztr.machineName().has_value());
}

INSTANTIATE_TEST_SUITE_P(Files, SharedZtr, ::testing::Values("3730_ztr1.ztr", "3730_ztr2.ztr", "3730_ztr3.ztr"),
                         [](const auto& param) {
                             std::string n = param.param;
                             return n.substr(0, n.find('.'));
                         });

TEST(SharedZtr, CutFilesAreRefused)
{
    SKIP_WITHOUT_SHARED_TRACES();
    QFile source(sharedTracePath(QStringLiteral("3730_ztr3.ztr")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.ztr"));
    // Cuts inside each chunk of the file, each one refused.
    for (qsizetype cut : {qsizetype(10), qsizetype(100), whole.size() / 2, whole.size() - 200, whole.size() - 5}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole.left(cut));
        f.close();
        TraceRecord r;
        EXPECT_THROW(loadTrace(path, r), CInvalidFileException) << "cut at " << cut;
        EXPECT_TRUE(r.isEmpty());
    }
}
} // namespace

// Every real ABIF file beside the checkout read and compared with what an
// independent reader found in it.

#include "support/test_names.h"
#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
void expectDate(const RunDateTime& date, const QJsonValue& expected, const char* what)
{
    SCOPED_TRACE(what);
    if (expected.isNull()) {
        EXPECT_TRUE(date.isEmpty());
        return;
    }
    QJsonObject o = expected.toObject();
    EXPECT_EQ(date.year, o.value(QLatin1String("year")).toInt());
    EXPECT_EQ(date.month, o.value(QLatin1String("month")).toInt());
    EXPECT_EQ(date.day, o.value(QLatin1String("day")).toInt());
    EXPECT_EQ(date.hour, o.value(QLatin1String("hour")).toInt());
    EXPECT_EQ(date.minute, o.value(QLatin1String("minute")).toInt());
    EXPECT_EQ(date.second, o.value(QLatin1String("second")).toInt());
}

bool isValidUtf8Text(const QString& s)
{
    return !s.contains(QChar::ReplacementCharacter);
}

class SharedAbif : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedAbif, ReadsAsTheIndependentReaderDoes)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString name = QString::fromLatin1(GetParam());
    const QJsonObject expected = expectedFor(name);
    ASSERT_FALSE(expected.isEmpty());

    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    TraceRecord r;
    const LoadedTrace loaded = loadTrace(sharedTracePath(name), r);
    EXPECT_EQ(loaded.format, TraceFormat::Abif);
    EXPECT_TRUE(ui.messages.empty()) << "loading shows nothing itself";

    EXPECT_EQ(r.abif.dataBase, expected.value(QLatin1String("dataBase")).toInt());
    // Without calls of their own the lists are empty; otherwise each copies the other.
    auto calls = [&](const char* key) {
        QJsonValue v = expected.value(QLatin1String(key));
        return v.isNull() ? QJsonObject{{QStringLiteral("bases"), QString()}} : v.toObject();
    };
    expectCallsMatch(r.edited, calls("edited"), QStringLiteral("edited"));
    expectCallsMatch(r.original, calls("original"), QStringLiteral("original"));
    expectTracesMatch(r.traces, expected.value(QLatin1String("traces")), QStringLiteral("traces"));
    if (r.abif.dataBase == 9) {
        expectTracesMatch(r.rawTraces, expected.value(QLatin1String("rawTraces")), QStringLiteral("raw"));
        EXPECT_TRUE(loaded.notice.isEmpty());
    } else {
        EXPECT_EQ(r.rawTraces.channelCount, 0);
        EXPECT_TRUE(loaded.notice.startsWith(QStringLiteral("The file %1 contains no processed").arg(name)));
    }

    QJsonValue sample = expected.value(QLatin1String("sampleName"));
    if (sample.isNull()) {
        QFileInfo info(name);
        QString suffix = info.suffix().toLower();
        EXPECT_EQ(r.sampleName, suffix == QLatin1String("ab1") || suffix == QLatin1String("abi")
                                    ? info.completeBaseName() : name);
    } else if (isValidUtf8Text(sample.toString())) {
        EXPECT_EQ(r.sampleName, sample.toString());
    }
    QString comment = expected.value(QLatin1String("comment")).toString();
    if (isValidUtf8Text(comment))
        EXPECT_EQ(r.comment, comment);
    else
        EXPECT_TRUE(r.comment.contains(QChar::ReplacementCharacter));

    EXPECT_EQ(r.lane, expected.value(QLatin1String("lane")).toInt());
    EXPECT_FLOAT_EQ(r.spacing, float(expected.value(QLatin1String("spacing")).toDouble()));
    EXPECT_EQ(r.reversed, expected.value(QLatin1String("reversed")).toBool());
    QJsonArray signal = expected.value(QLatin1String("signal")).toArray();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.traces.signal[size_t(i)], i < signal.size() ? signal[i].toInt() : 0);
    expectDate(r.runStart, expected.value(QLatin1String("runStart")), "runStart");
    expectDate(r.runStop, expected.value(QLatin1String("runStop")), "runStop");
    EXPECT_EQ(r.codeSet, 4);
    EXPECT_EQ(r.saveType, 1);
    EXPECT_EQ(r.hasQuality, r.edited.hasQualityValues());
}

INSTANTIATE_TEST_SUITE_P(Files, SharedAbif,
                         ::testing::Values("310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "empty.ab1",
                                           "no_smpl1.ab1", "nonascii_encoding.ab1", "test.fsa"),
                         [](const auto& param) { return testCaseName(param.param); });

TEST(SharedAbif, FakeFileIsNotRecognised)
{
    SKIP_WITHOUT_SHARED_TRACES();
    TraceRecord r;
    const QString path = sharedTracePath(QStringLiteral("fake.ab1"));
    try {
        loadTrace(path, r);
        FAIL() << "fake.ab1 was read";
    } catch (const CInvalidFileException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"%1\" is not a recognised file type or the data is corrupted.").arg(path));
    }
    EXPECT_TRUE(r.isEmpty());
}
} // namespace

// The batch without a window: how many workers, where the originals and the
// enhanced traces go, a second run on the same folder, a fatal code, and the
// estimate of the time left.

#include "lumicall_fixture.h"

#include "enhance/lumicall_batch_run.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Runs a batch to its end and keeps what the workers reported.
struct BatchOutcome {
    std::vector<LumicallResult> rows;
    QStringList errors;
    int extraWorkers = 0;
    int finished = 0;
    bool stopped = false;
};

BatchOutcome runToEnd(const QStringList& files, const QString& outputDir)
{
    BatchOutcome outcome;
    std::mutex mutex;
    LumicallBatchEvents events;
    events.row = [&](const LumicallResult& row) {
        const std::lock_guard lock(mutex);
        outcome.rows.push_back(row);
    };
    events.error = [&](const QString& text) {
        const std::lock_guard lock(mutex);
        outcome.errors << text;
    };
    LumicallBatchRun run(files, outputDir, events);
    EXPECT_TRUE(run.start());
    run.wait();
    EXPECT_FALSE(run.running());
    outcome.extraWorkers = run.extraWorkers();
    outcome.finished = run.finishedCount();
    outcome.stopped = run.stopRequested();
    return outcome;
}

class LumicallBatchRunTest : public LumicallFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LumicallBatchRunTest, OriginalsMoveAsideAndEnhancedTracesTakeTheirPlace)
{
    const int n = GetParam();
    const QStringList files = traceFiles(n);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    const BatchOutcome outcome = runToEnd(files, QString());

    EXPECT_EQ(outcome.extraWorkers, std::min(n - 1, 2));
    EXPECT_EQ(outcome.finished, n);
    ASSERT_EQ(int(outcome.rows.size()), n);
    for (const LumicallResult& row : outcome.rows)
        EXPECT_EQ(row.code, QStringLiteral("0")) << row.text.toStdString();
    const QString folder = QFileInfo(files[0]).absolutePath();
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        EXPECT_TRUE(isEnhancedTrace(file)) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/original/") + name)) << name.toStdString();
        EXPECT_FALSE(isEnhancedTrace(folder + QStringLiteral("/original/") + name));
    }
    EXPECT_EQ(service.count("PUT"), n);
    EXPECT_TRUE(outcome.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, LumicallBatchRunTest, ::testing::Values(1, 2, 10),
                         [](const auto& row) { return std::to_string(row.param) + "files"; });

class LumicallBatchFolderTest : public LumicallFixture {};

TEST_F(LumicallBatchFolderTest, SecondRunFindsTheOriginalsAlreadyThere)
{
    const QStringList files = traceFiles(3);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    runToEnd(files, QString());
    const BatchOutcome again = runToEnd(files, QString());

    ASSERT_EQ(again.rows.size(), 3u);
    for (const LumicallResult& row : again.rows) {
        EXPECT_EQ(row.code, QString());
        EXPECT_EQ(row.text, QStringLiteral("File already exists in folder 'original'"));
        EXPECT_TRUE(files.contains(row.tracePath));
    }
    EXPECT_EQ(again.finished, 3);
    EXPECT_EQ(service.count("PUT"), 3); // nothing was sent the second time
    for (const QString& file : files)
        EXPECT_TRUE(isEnhancedTrace(file));
}

TEST_F(LumicallBatchFolderTest, OutputFolderLeavesTheChosenFilesAlone)
{
    const QStringList files = traceFiles(2);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    startDouble();
    const QString out = QString::fromStdString(outputFolder());
    const BatchOutcome outcome = runToEnd(files, out + QLatin1Char('/'));

    ASSERT_EQ(outcome.rows.size(), 2u);
    for (const QString& file : files) {
        EXPECT_FALSE(isEnhancedTrace(file));
        EXPECT_TRUE(isEnhancedTrace(out + QLatin1Char('/') + QFileInfo(file).fileName()));
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(files[0]).absolutePath() + QStringLiteral("/original")));
}

TEST_F(LumicallBatchFolderTest, SubfolderThatCannotBeMadeEndsTheBatchWithItsMessage)
{
    const QStringList files = traceFiles(2);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    // A plain file holds the subfolder's name.
    lumiproc_test::writeFile((QFileInfo(files[0]).absolutePath() + QStringLiteral("/original")).toStdString(), "x");
    const BatchOutcome outcome = runToEnd(files, QString());

    EXPECT_EQ(outcome.errors, QStringList {QStringLiteral("Cannot create folder for original files.")});
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_EQ(service.count("PUT"), 0);
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(LumicallBatchFolderTest, FatalCodeStopsTheBatchAfterTheRunningJobs)
{
    const QStringList files = traceFiles(10);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble({"--service-code", "45"});
    const BatchOutcome outcome = runToEnd(files, QString());

    EXPECT_TRUE(outcome.stopped);
    // At most the three files begun before the first answer came back.
    ASSERT_GE(outcome.rows.size(), 1u);
    EXPECT_LE(outcome.rows.size(), 3u);
    for (const LumicallResult& row : outcome.rows)
        EXPECT_EQ(row.code, QStringLiteral("45"));
    EXPECT_EQ(service.count("PUT"), int(outcome.rows.size()));
    // The files never begun stay where they were.
    int untouched = 0;
    for (const QString& file : files)
        untouched += QFileInfo::exists(file) && !isEnhancedTrace(file) ? 1 : 0;
    EXPECT_GE(untouched, 10 - 3);
}

TEST(LumicallFatalCodes, StopOnlyOnTheServicesUnrecoverableCodes)
{
    for (int code : {20, 23, 35, 36, 45, 54, 57})
        EXPECT_TRUE(isFatalBatchCode(code)) << code;
    for (int code : {0, 2, 5, 34, 40, 42, 44, 46, 47})
        EXPECT_FALSE(isFatalBatchCode(code)) << code;
}

// --- The estimate ---

struct EstimateCase {
    const char* name;
    int finished;
    int total;
    int64_t elapsedMs;
    const char* line;
};

void PrintTo(const EstimateCase& row, std::ostream* out)
{
    *out << row.name;
}

class LumicallEstimateTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(LumicallEstimateTest, Line)
{
    const EstimateCase& c = GetParam();
    LumicallEstimate estimate;
    estimate.start(1000);
    estimate.noteProgress(0, c.total, 1000);
    const int64_t now = 1000 + c.elapsedMs;
    estimate.noteProgress(c.finished, c.total, now);
    EXPECT_EQ(estimateLine(c.finished, c.total, estimate.remaining(now)), QString::fromLatin1(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Progress, LumicallEstimateTest,
    ::testing::Values(
        EstimateCase {"atTheStartTwoAndAHalfSecondsAFile", 0, 10, 0, "Processing 1 of 10 - estimate 00:25 remaining"},
        EstimateCase {"partSecondsRoundUp", 0, 10, 1, "Processing 1 of 10 - estimate 00:25 remaining"},
        EstimateCase {"extrapolatedFromTheFirstFile", 1, 10, 4000, "Processing 2 of 10 - estimate 00:36 remaining"},
        EstimateCase {"anHourShowsHours", 1, 10, 400000, "Processing 2 of 10 - estimate 1:00:00 remaining"},
        EstimateCase {"justBelowAnHour", 1, 10, 399000, "Processing 2 of 10 - estimate 59:51 remaining"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LumicallEstimate, OnlyALargerCountMovesTheEnd)
{
    LumicallEstimate estimate;
    estimate.start(0);
    estimate.noteProgress(2, 10, 10000); // 5 s a file, 40 s left
    estimate.noteProgress(2, 10, 20000); // the same count again: the end stays
    EXPECT_EQ(estimate.remaining(20000), 30000);
    estimate.noteProgress(10, 10, 30000); // all done: nothing to extrapolate
    EXPECT_EQ(estimate.remaining(30000), 20000);
    EXPECT_EQ(estimate.remaining(90000), 0);
}

TEST(LumicallEstimate, RemainingTimeFormats)
{
    EXPECT_EQ(formatRemainingTime(0), QStringLiteral("00:00"));
    EXPECT_EQ(formatRemainingTime(59001), QStringLiteral("01:00"));
    EXPECT_EQ(formatRemainingTime(3599000), QStringLiteral("59:59"));
    EXPECT_EQ(formatRemainingTime(3600000), QStringLiteral("1:00:00"));
    EXPECT_EQ(formatRemainingTime(36000000 + 61000), QStringLiteral("10:01:01"));
}

} // namespace

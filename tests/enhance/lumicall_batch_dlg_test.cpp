// The batch window: its estimate line, Stop and Close through a run, the
// rows it lists, and the exit guard while it runs.

#include "lumicall_fixture.h"

#include "enhance/lumicall_batch_command.h"
#include "enhance/lumicall_batch_dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

const QString exitRefused =
    QStringLiteral("The Lumicall batch process is running. Please stop the processing before exiting Tracora.");

class LumicallBatchDlgTest : public LumicallFixture {
protected:
    void TearDown() override
    {
        delete lumicallBatchWindow();
        LumicallFixture::TearDown();
    }
};

TEST_F(LumicallBatchDlgTest, RunsTenFilesFromEstimateToDone)
{
    const QStringList files = traceFiles(10);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    startSlowDouble(300);
    CLumicallBatchDlg* window = openLumicallBatchWindow(files, QString());

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumicall Batch Process"));
    EXPECT_TRUE(window->stopButton()->isEnabled());
    EXPECT_FALSE(window->closeButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !window->textLine()->text().isEmpty(); }));
    EXPECT_EQ(window->textLine()->text(), QStringLiteral("Processing 1 of 10 - estimate 00:25 remaining"));

    // While it runs the program may not end, and says why.
    EXPECT_FALSE(lumicallBatchAllowsExit());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, exitRefused);

    ASSERT_TRUE(waitFor([&] { return window->textLine()->text() == QStringLiteral("Done."); }));
    EXPECT_FALSE(window->running());
    EXPECT_FALSE(window->stopButton()->isEnabled());
    EXPECT_TRUE(window->closeButton()->isEnabled());
    EXPECT_EQ(window->progressBar()->maximum(), 10);
    EXPECT_EQ(window->progressBar()->value(), 10);
    ASSERT_EQ(window->rows()->rowCount(), 10);
    const QTableWidget& rows = *window->rows();
    EXPECT_EQ(rows.item(0, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(rows.item(0, 1)->text(), QStringLiteral("Success"));
    EXPECT_EQ(rows.item(0, 2)->text(), QStringLiteral("412"));
    EXPECT_EQ(rows.item(0, 3)->text(), QStringLiteral("587"));
    EXPECT_TRUE(files.contains(rows.item(0, 5)->text()));
    // "date time", date first
    const QRegularExpression dateTime(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(dateTime.match(rows.item(0, 4)->text()).hasMatch()) << rows.item(0, 4)->text().toStdString();
    // The columns fit their contents.
    const QFontMetrics metrics(rows.font());
    EXPECT_GE(rows.columnWidth(5), metrics.horizontalAdvance(files[0]));
    EXPECT_GE(rows.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("Code")));

    EXPECT_TRUE(lumicallBatchAllowsExit());
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

TEST_F(LumicallBatchDlgTest, StopLetsTheBegunJobsFinish)
{
    const QStringList files = traceFiles(10);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startSlowDouble(400);
    CLumicallBatchDlg* window = openLumicallBatchWindow(files, QString());
    ASSERT_TRUE(waitFor([&] { return service.count("PUT") > 0; }));

    QTest::mouseClick(window->stopButton(), Qt::LeftButton);
    EXPECT_EQ(window->textLine()->text(),
              QStringLiteral("Stopping. Please wait for traces begun to finish processing."));
    EXPECT_FALSE(window->stopButton()->isEnabled());
    EXPECT_FALSE(window->closeButton()->isEnabled());

    ASSERT_TRUE(waitFor([&] { return window->textLine()->text() == QStringLiteral("Done."); }));
    EXPECT_LE(window->rows()->rowCount(), 3);
    EXPECT_EQ(window->rows()->rowCount(), service.count("PUT"));
    EXPECT_TRUE(window->closeButton()->isEnabled());
}

TEST_F(LumicallBatchDlgTest, FatalCodeKeepsTheLastEstimateUntilDone)
{
    const QStringList files = traceFiles(10);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    startSlowDouble(300, {"--service-code", "45"});
    CLumicallBatchDlg* window = openLumicallBatchWindow(files, QString());
    ASSERT_TRUE(waitFor([&] { return window->rows()->rowCount() > 0; }));
    if (window->running()) {
        EXPECT_TRUE(window->textLine()->text().startsWith(QStringLiteral("Processing 1 of 10 - estimate ")))
            << window->textLine()->text().toStdString();
    }

    ASSERT_TRUE(waitFor([&] { return window->textLine()->text() == QStringLiteral("Done."); }));
    EXPECT_LE(window->rows()->rowCount(), 3);
    EXPECT_EQ(window->rows()->item(0, 0)->text(), QStringLiteral("45"));
}

TEST_F(LumicallBatchDlgTest, CloseHidesAFinishedWindowAndANewBatchReplacesIt)
{
    const QStringList files = traceFiles(1);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    startDouble();
    QPointer<CLumicallBatchDlg> first = openLumicallBatchWindow(files, QString());
    ASSERT_TRUE(waitFor([&] { return first->textLine()->text() == QStringLiteral("Done."); }));
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(lumicallBatchAllowsExit());

    CLumicallBatchDlg* second = openLumicallBatchWindow(traceFiles(1, QStringLiteral("again")), QString());
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(lumicallBatchWindow(), second);
    ASSERT_TRUE(waitFor([&] { return second->textLine()->text() == QStringLiteral("Done."); }));
}

} // namespace

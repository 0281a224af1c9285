// `tracora --print OUT.pdf FILE...`: the printouts of several traces in one
// PDF, counted with pdfinfo, laid out with the saved print options.
#include "batch_test_support.h"
#include "support/shared_traces.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Pages of a PDF as pdfinfo reports them; -1 when it cannot say.
int pdfPages(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // A run that has not finished within 60 seconds or that exits nonzero counts as unknown;
    // readAll then takes pdfinfo's standard output.
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return -1;
    // pdfinfo prints a line such as "Pages:          3"; the digits after the label are the count,
    // so that line gives 3.
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool havePdfinfo()
{
    QProcess probe;
    probe.start(QStringLiteral("pdfinfo"), {QStringLiteral("-v")});
    // Only finishing within 10 seconds is checked, not the exit code; a pdfinfo that cannot be
    // started never finishes, so this gives false.
    return probe.waitForFinished(10000);
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        if (!havePdfinfo())
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        ASSERT_TRUE(folder.isValid());
    }
    void setOption(const char* name, const QVariant& value)
    {
        // The option goes into the scratch folder's INI settings file under the Settings group,
        // where the next run on this folder finds it.
        QSettings stored(folder.settingsFile(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("Settings/") + QLatin1String(name), value);
    }
    int printedPages(const QStringList& traces)
    {
        const QString out = folder.path(QStringLiteral("out.pdf"));
        // Removing the old PDF first means a run that writes nothing gives -1 from pdfPages, not
        // the page count of an earlier run.
        QFile::remove(out);
        const ProgramRun run = runTracora(folder, QStringList{"--print", out} + traces);
        EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
        return pdfPages(out);
    }
    ScratchFolder folder;
};

TEST_F(PrintCommand, FitGivesOnePagePerTraceAndSetZoomMore)
{
    const QStringList traces{folder.copyTrace(QStringLiteral("3730.ab1")), folder.copyTrace(QStringLiteral("310.ab1"))};
    // With Print Fit on, each trace fits on one page, so two traces give exactly 2 pages.
    setOption("Print Fit", 1);
    EXPECT_EQ(printedPages(traces), 2);

    // With fit and window zoom off, X zoom sets the horizontal scale, so each trace spreads over
    // several pages; at 200 it takes more pages than at 100.
    setOption("Print Fit", 0);
    setOption("Print Window Zoom", 0);
    setOption("Print X Zoom", 100);
    const int hundred = printedPages(traces);
    EXPECT_GT(hundred, 2);
    setOption("Print X Zoom", 200);
    const int twoHundred = printedPages(traces);
    EXPECT_GT(twoHundred, hundred);
}

TEST_F(PrintCommand, UnreadableFilesAreReportedAndTheOthersPrinted)
{
    const QString bad = folder.path(QStringLiteral("bad.ab1"));
    writeFile(bad, "not a trace");
    const QString out = folder.path(QStringLiteral("out.pdf"));
    setOption("Print Fit", 1);
    const ProgramRun run = runTracora(folder, {"--print", out, bad, folder.copyTrace(QStringLiteral("3730.ab1"))});
    // Status 1 says some input failed, yet the one readable trace still gives a one-page PDF.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("bad.ab1")) << run.standardError.constData();
    EXPECT_EQ(pdfPages(out), 1);

    // An output with no traces after it is a usage error, status 2; an output folder that does not
    // exist gives status 1.
    EXPECT_EQ(runTracora(folder, {"--print", out}).exitCode, 2);
    EXPECT_EQ(runTracora(folder, {"--print", folder.path(QStringLiteral("no/such/dir/x.pdf")),
                                  folder.copyTrace(QStringLiteral("310.ab1"))})
                  .exitCode,
              1);
}

} // namespace

// tracora --enhance: the batch without a window, run as the program itself.

#include "lumicall_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#ifdef TRACORA_PROGRAM

namespace {

// status stays -1 when the program did not finish in time or did not exit normally. out holds only
// the non-empty lines of standard output.
struct ProgramRun {
    int status = -1;
    QStringList out; // lines of standard output
    QString err;
};

ProgramRun runProgram(const QStringList& arguments)
{
    QProcess program;
    program.start(QStringLiteral(TRACORA_PROGRAM), arguments);
    ProgramRun run;
    // The program gets two minutes. On timeout, the run comes back with status -1 and no output.
    if (!program.waitForFinished(120000))
        return run;
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

class EnhanceCommandTest : public LumicallFixture {};

// A broken file is placed second among two sample traces. The run must end with status 1 and still
// print one line for each of the three files, each containing a tab and then the file name. Two of
// those lines report success, and the progress text goes to standard error.
TEST_F(EnhanceCommandTest, OneFailingFileOfThreeFailsTheRun)
{
    QStringList files = traceFiles(2);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    // The broken file sits in the samples' own folder, so all three inputs share one folder.
    const QString broken = QFileInfo(files[0]).absolutePath() + QStringLiteral("/broken.ab1");
    lumiproc_test::writeFile(broken.toStdString(), "not a trace");
    files.insert(1, broken);
    startDouble();
    // Too small to be packed as a trace: only its job fails.
    const ProgramRun run = runProgram(QStringList {QStringLiteral("--enhance")} + files);

    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3) << run.out.join(QLatin1Char('\n')).toStdString();
    for (const QString& file : files)
        EXPECT_EQ(run.out.filter(QLatin1Char('\t') + file).size(), 1) << file.toStdString();
    EXPECT_EQ(run.out.filter(QRegularExpression(QStringLiteral("^0\tSuccess\t"))).size(), 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Processing 1 of 3 - estimate ")));
}

TEST_F(EnhanceCommandTest, EveryFileEnhancedIntoTheOutputFolder)
{
    const QStringList files = traceFiles(3);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    const QString out = QString::fromStdString(outputFolder());
    const ProgramRun run = runProgram(QStringList {QStringLiteral("--enhance"), QStringLiteral("-o"), out} + files);

    // Status 0 means every file succeeded. Each line starts with the same success prefix and
    // figures.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3);
    for (const QString& line : run.out)
        EXPECT_TRUE(line.startsWith(QStringLiteral("0\tSuccess\t412\t587\t"))) << line.toStdString();
    for (const QString& file : files) {
        // With -o, the originals stay as they are and each enhanced copy lands in the output
        // folder under the same name. The service double counts three PUTs, one per file.
        EXPECT_FALSE(isEnhancedTrace(file));
        EXPECT_TRUE(isEnhancedTrace(out + QLatin1Char('/') + QFileInfo(file).fileName()));
    }
    EXPECT_EQ(service.count("PUT"), 3);
}

TEST_F(EnhanceCommandTest, UsageAndHelp)
{
    // Status 2 covers both usage errors: no files at all, and -o with no folder after it.
    EXPECT_EQ(runProgram({QStringLiteral("--enhance")}).status, 2);
    EXPECT_EQ(runProgram({QStringLiteral("--enhance"), QStringLiteral("-o")}).status, 2);
    const ProgramRun help = runProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.join(QLatin1Char('\n')).contains(QStringLiteral("--enhance [-o FOLDER] FILE...")));
}

} // namespace

#endif

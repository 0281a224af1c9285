// The built program at the edges of its command line: "--", file names that
// are not UTF-8, inputs that are no files, a standard output that cannot be
// written, and what a session leaves in the settings file.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Every test here needs the shared traces and a usable scratch folder. trace() gives the shared
// 310.ab1 for scripts that copy it themselves.
class ProgramEdges : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(folder.isValid());
    }

    QString trace() const { return sharedTracePath(QStringLiteral("310.ab1")); }

    ScratchFolder folder;
};

TEST_F(ProgramEdges, AfterDoubleDashEveryWordIsAFile)
{
    // Two traces named like switches, to be found again only as files.
    folder.copyTrace(QStringLiteral("310.ab1"), QStringLiteral("--help"));
    folder.copyTrace(QStringLiteral("310.ab1"), QStringLiteral("--version"));

    // After "--" both words are inputs: each is exported with ".fasta" added, and nothing like
    // help or a version appears on standard output.
    ProgramRun run = runTracora(folder, {"-e1", ".fasta", "--", "--help", "--version"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardOutput.isEmpty()) << run.standardOutput.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("--help.fasta"))));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("--version.fasta"))));

    run = runTracora(folder, {"--dump", "--", "--version"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // The dump is JSON whose first field is the file name as given.
    EXPECT_TRUE(run.standardOutput.startsWith("{\"file\":\"--version\"")) << run.standardOutput.toStdString();

    const QString picture = folder.path(QStringLiteral("out.png"));
    run = runTracora(folder, {"--render", picture, "--", "--help"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // Rendering the file named "--help" gives a non-empty picture.
    EXPECT_TRUE(QFileInfo(picture).size() > 0);
}

// The name "a<0xff>.ab1" is no UTF-8 in any locale.
TEST_F(ProgramEdges, NamesThatAreNotUtf8AreOpened)
{
    // The name is made in the shell, since a QString argument could not carry it. The script dumps
    // and then renders that file, and && stops it at the first failure.
    const QString script = QStringLiteral("name=$(printf 'a\\377.ab1') && cp \"$TRACE\" \"$name\" && "
                                          "\"$TRACORA\" --dump \"$name\" && \"$TRACORA\" --render out.png \"$name\"");
    for (const char* locale : {"LANG=C.UTF-8", "LANG=C"}) {
        SCOPED_TRACE(locale);
        QFile::remove(folder.path(QStringLiteral("out.png")));
        const ProgramRun run =
            runTracoraScript(folder, script, {QLatin1String(locale), QStringLiteral("LC_ALL="), "TRACE=" + trace()});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        // A dump that read the file holds the "edited" field and no "error".
        EXPECT_TRUE(run.standardOutput.contains("\"edited\"")) << run.standardOutput.toStdString();
        EXPECT_FALSE(run.standardOutput.contains("\"error\"")) << run.standardOutput.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("out.png"))));
    }
}

// Counts the message, so a test can demand it exactly once.
qsizetype occurrences(const QByteArray& text, const char* what)
{
    return text.count(QByteArray(what));
}

TEST_F(ProgramEdges, PipesAndDevicesGiveOneClearMessage)
{
    struct Input {
        const char* name;
        const char* prepare;   // shell words before the program
        const char* path;
        const char* message;
    };
    // Each input is tried with each of the five commands, fifteen runs in all. The prepare words
    // run first in the same shell line, making the FIFO or piping bytes into the program's
    // standard input.
    const Input inputs[] = {
        {"FIFO without a writer", "mkfifo fifo &&", "fifo", "cannot read from a pipe"},
        {"pipe", "printf 'ABIF0000' |", "/dev/stdin", "cannot read from a pipe"},
        {"device", "", "/dev/null", "is not a recognised file type"},
    };
    const char* const commands[] = {"-c", "-e .fasta", "-ea all.fasta", "-d", "--dump"};
    for (const Input& input : inputs) {
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(input.name) + ", " + command);
            // Cleared each round, so mkfifo can make the FIFO again and no all.fasta from an
            // earlier -ea run is left.
            QFile::remove(folder.path(QStringLiteral("fifo")));
            QFile::remove(folder.path(QStringLiteral("all.fasta")));
            // For the pipe and -c this reads: printf 'ABIF0000' | "$TRACORA" -c /dev/stdin.
            const QString script = QStringLiteral("%1 \"$TRACORA\" %2 %3")
                                       .arg(QLatin1String(input.prepare), QLatin1String(command),
                                            QLatin1String(input.path));
            const ProgramRun run = runTracoraScript(folder, script);
            // The message may come on either stream, so both are searched together.
            const QByteArray output = run.standardOutput + run.standardError;
            EXPECT_EQ(run.exitCode, 1) << output.toStdString();
            EXPECT_EQ(occurrences(output, input.message), 1) << output.toStdString();
            // Nothing from Qt's own file handling.
            EXPECT_EQ(occurrences(run.standardError, "QIODevice"), 0) << output.toStdString();
            EXPECT_EQ(occurrences(run.standardError, "QFSFileEngine"), 0) << output.toStdString();
        }
    }
}

TEST_F(ProgramEdges, AFailedWriteToStandardOutputFails)
{
    for (const char* command : {"--help", "--version", "--dump \"$TRACE\""}) {
        SCOPED_TRACE(command);
        const ProgramRun run = runTracoraScript(
            folder, QStringLiteral("\"$TRACORA\" %1 >/dev/full").arg(QLatin1String(command)), {"TRACE=" + trace()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.standardError.contains("cannot write to standard output")) << run.standardError.toStdString();
    }
}

TEST_F(ProgramEdges, RenderNeverChangesTheSettingsFile)
{
    const QString input = folder.copyTrace(QStringLiteral("310.ab1"));
    const QStringList render = {"--render", folder.path(QStringLiteral("out.png")), input};

    // A first run: no settings file appears.
    ASSERT_EQ(runTracora(folder, render).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(folder.settingsFile()));

    // The stored values are used and stay exactly as they were.
    QDir().mkpath(QFileInfo(folder.settingsFile()).path());
    // The whole file is compared after the run, so rewriting it even with the same values in
    // another order would fail.
    const QByteArray stored = "[Settings]\nSetup3=1\nAuto%20Frame=1\nExport%20Window=0\n";
    writeFile(folder.settingsFile(), stored);
    ASSERT_EQ(runTracora(folder, render).exitCode, 0);
    EXPECT_EQ(readFile(folder.settingsFile()), stored);
}

TEST_F(ProgramEdges, ABatchWhoseSettingsCannotBeSavedFails)
{
    const QString input = folder.copyTrace(QStringLiteral("310.ab1"));
    // The settings folder cannot be made: a file stands in its place.
    QDir().mkpath(folder.path(QStringLiteral("config")));
    // settingsFile is config/Ornivale/Tracora.conf, so this plain file takes the name its folder
    // needs.
    writeFile(folder.path(QStringLiteral("config/Ornivale")), "not a folder");

    const ProgramRun run = runTracora(folder, {"-e1", ".fasta", input});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("The settings could not be saved")) << run.standardError.toStdString();
    // The export itself is still written; only the exit code and the message tell of the lost
    // settings.
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("310.fasta"))));
}

} // namespace

namespace {
// A file with raw data only is drawn from it, and the reader's notice says so
// on standard error, as a window would show it.
TEST_F(ProgramEdges, RenderShowsTheRawDataNotice)
{
    const QString input = folder.copyTrace(QStringLiteral("test.fsa"));
    const ProgramRun run = runTracora(folder, {"--render", folder.path(QStringLiteral("raw.png")), input});
    // The notice comes with exit code 0, so drawing from raw data counts as success.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains("contains no processed chromatogram data")) << run.standardError.toStdString();
}
} // namespace

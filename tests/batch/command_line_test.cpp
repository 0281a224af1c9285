// The command line: switches into StartupOptions, file names, print verbs
// and the batch switches, in both the "/" and the "-" form.

#include "batch/command_line.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds an expected StartupOptions with its fields in the order of the parameters.
StartupOptions options(int32_t goToBase, int32_t frame, int32_t reverse, int32_t left, int32_t top, int32_t width,
                       int32_t height, uint8_t separate)
{
    StartupOptions o;
    o.goToBase = goToBase;
    o.frame = frame;
    o.reverse = reverse;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.separateInstance = separate;
    return o;
}

// What a line without switches leaves: zeros, and -1 for left and top.
const StartupOptions none = options(0, 0, 0, -1, -1, 0, 0, 0);

struct SwitchCase {
    QStringList words;
    StartupOptions expected;
    QStringList files;
};

// Puts every field in one string, so a failed comparison shows all of them at once.
QString describe(const StartupOptions& o)
{
    return QStringLiteral("b%1 f%2 r%3 l%4,%5 w%6x%7 s%8")
        .arg(o.goToBase)
        .arg(o.frame)
        .arg(o.reverse)
        .arg(o.left)
        .arg(o.top)
        .arg(o.width)
        .arg(o.height)
        .arg(o.separateInstance);
}
} // namespace

TEST(CommandLine, SwitchesFillStartupOptions)
{
    const QString absolute = QStringLiteral("/nonexistent-folder/a.ab1");
    // Traced rows: letters are read in either case. /fa gives frame -1. /r and /r1 give reverse 1,
    // but /r0 gives -1. /l takes a second number after x or a comma, while /l30;40 keeps only the
    // 30. /w takes its height only after x. /l, /w, /q and a /c that is not first set
    // separateInstance. /b with no number leaves goToBase at 0.
    const SwitchCase cases[] = {
        {{}, none, {}},
        {{"a.ab1", "b.scf"}, none, {"a.ab1", "b.scf"}},
        {{"/b120", "a.ab1"}, options(120, 0, 0, -1, -1, 0, 0, 0), {"a.ab1"}},
        {{"/b0"}, none, {}},
        {{"/B7"}, options(7, 0, 0, -1, -1, 0, 0, 0), {}},
        {{"/bxyz"}, none, {}},
        {{"/f2"}, options(0, 2, 0, -1, -1, 0, 0, 0), {}},
        {{"/fA"}, options(0, -1, 0, -1, -1, 0, 0, 0), {}},
        {{"/fa"}, options(0, -1, 0, -1, -1, 0, 0, 0), {}},
        {{"/FA"}, options(0, -1, 0, -1, -1, 0, 0, 0), {}},
        {{"/f7"}, options(0, 7, 0, -1, -1, 0, 0, 0), {}},
        {{"/r"}, options(0, 0, 1, -1, -1, 0, 0, 0), {}},
        {{"/R"}, options(0, 0, 1, -1, -1, 0, 0, 0), {}},
        {{"/r0"}, options(0, 0, -1, -1, -1, 0, 0, 0), {}},
        {{"/r1"}, options(0, 0, 1, -1, -1, 0, 0, 0), {}},
        {{"/l10x20"}, options(0, 0, 0, 10, 20, 0, 0, 1), {}},
        {{"/l10,20"}, options(0, 0, 0, 10, 20, 0, 0, 1), {}},
        {{"/L-5,7"}, options(0, 0, 0, -5, 7, 0, 0, 1), {}},
        {{"/l30"}, options(0, 0, 0, 30, -1, 0, 0, 1), {}},
        {{"/l30;40"}, options(0, 0, 0, 30, -1, 0, 0, 1), {}},
        {{"/w800x600", "a.ab1"}, options(0, 0, 0, -1, -1, 800, 600, 1), {"a.ab1"}},
        {{"/W800"}, options(0, 0, 0, -1, -1, 800, 0, 1), {}},
        {{"/w800,600"}, options(0, 0, 0, -1, -1, 800, 0, 1), {}},
        {{"/q"}, options(0, 0, 0, -1, -1, 0, 0, 1), {}},
        {{"a.ab1", "/c"}, options(0, 0, 0, -1, -1, 0, 0, 1), {"a.ab1"}},
        // The usual form here, with "-".
        {{"-b5", "-fa", "-r0", "-w640x480", "x.ztr"}, options(5, -1, -1, -1, -1, 640, 480, 1), {"x.ztr"}},
        {{"-l1,2"}, options(0, 0, 0, 1, 2, 0, 0, 1), {}},
        // Paths: a further "/" makes a file; "--" ends the switches.
        {{absolute, "/b3"}, options(3, 0, 0, -1, -1, 0, 0, 0), {absolute}},
        {{"--", "-r", "/b2"}, none, {"-r", "/b2"}},
    };
    // None of these lines holds a batch or print verb, so each must open.
    for (const SwitchCase& c : cases) {
        const CommandLine line = parseCommandLine(c.words);
        EXPECT_EQ(describe(line.options), describe(c.expected)) << c.words.join(' ').toStdString();
        EXPECT_EQ(line.files, c.files) << c.words.join(' ').toStdString();
        EXPECT_EQ(line.action, CommandAction::open) << c.words.join(' ').toStdString();
    }
}

TEST(CommandLine, WordNamingAnExistingFileAtTheRootIsAFile)
{
    // A word "/name" is a switch unless that file exists; "/" itself holds
    // no writable test file, so a file found there stands in.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A short word after "/" that names no existing file is a switch.
    EXPECT_TRUE(isSwitchWord(QStringLiteral("/r")));
    EXPECT_FALSE(isSwitchWord(dir.path()));      // holds further "/"
    EXPECT_FALSE(isSwitchWord(QStringLiteral("/tmp"))); // exists
    EXPECT_FALSE(isSwitchWord(QStringLiteral("a.ab1")));
    EXPECT_FALSE(isSwitchWord(QStringLiteral("-")));
    // /tmp exists, so it is a file, and the /r after it still sets reverse.
    const CommandLine line = parseCommandLine({QStringLiteral("/tmp"), QStringLiteral("/r")});
    EXPECT_EQ(line.files, QStringList{QStringLiteral("/tmp")});
    EXPECT_EQ(line.options.reverse, 1);
}

TEST(CommandLine, BatchSwitchesCountOnlyFirstAndInLowerCase)
{
    struct BatchCase {
        QStringList words;
        CommandAction action;
        QString options;
        QStringList batchWords;
    };
    // Only the first word can start a batch, and only in lower case. What follows the letter goes
    // to batchOptions, the later words go to batchWords, and "--" is dropped. /C1, /E2 and a /c
    // after a file leave the line an ordinary open.
    const BatchCase cases[] = {
        {{"/c1w", "a.ab1", "b.ztr"}, CommandAction::convert, "1w", {"a.ab1", "b.ztr"}},
        {{"-c", "a.ab1"}, CommandAction::convert, "", {"a.ab1"}},
        {{"/e2", ".fasta", "a.ab1"}, CommandAction::exportSequences, "2", {".fasta", "a.ab1"}},
        {{"-ea", "/tmp/out.txt", "a.ab1"}, CommandAction::exportSequences, "a", {"/tmp/out.txt", "a.ab1"}},
        {{"-dtw", "a.ab1"}, CommandAction::exportTraceData, "tw", {"a.ab1"}},
        {{"-c", "--", "-odd.ab1"}, CommandAction::convert, "", {"-odd.ab1"}},
        {{"/C1", "a.ab1"}, CommandAction::open, "", {}},
        {{"/E2", ".fasta"}, CommandAction::open, "", {}},
        {{"a.ab1", "/c"}, CommandAction::open, "", {}},
    };
    for (const BatchCase& c : cases) {
        const CommandLine line = parseCommandLine(c.words);
        const std::string what = c.words.join(' ').toStdString();
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.batchOptions, c.options) << what;
        EXPECT_EQ(line.batchWords, c.batchWords) << what;
    }
}

TEST(CommandLine, PrintVerbsUninstallAndReport)
{
    CommandLine line = parseCommandLine({"/p", "a.ab1"});
    EXPECT_EQ(line.action, CommandAction::print);
    EXPECT_EQ(line.files, QStringList{"a.ab1"});

    // /pt takes the file and then the printer name; the driver and port words after it are not
    // checked, and separateInstance is set.
    line = parseCommandLine({"/pt", "a.ab1", "Office Laser", "driver", "port"});
    EXPECT_EQ(line.action, CommandAction::printTo);
    EXPECT_EQ(line.files, QStringList{"a.ab1"});
    EXPECT_EQ(line.printer, "Office Laser");
    EXPECT_EQ(line.options.separateInstance, 1);

    EXPECT_EQ(parseCommandLine({"/uninstall"}).action, CommandAction::uninstall);
    // /uninstall counts only as the first word.
    EXPECT_EQ(parseCommandLine({"a.ab1", "/uninstall"}).action, CommandAction::open);

    // /report as the first word takes the next word as its file.
    line = parseCommandLine({"/report", "crash.dmp"});
    EXPECT_EQ(line.action, CommandAction::report);
    EXPECT_EQ(line.reportFile, "crash.dmp");
    // Anywhere else it is just a switch beginning with r.
    line = parseCommandLine({"a.ab1", "/report"});
    EXPECT_EQ(line.action, CommandAction::open);
    EXPECT_EQ(line.options.reverse, 1);
}

TEST(CommandLine, NumbersReadLikeTheClassicRuntime)
{
    // Reading starts at index 1 and stops at the first non-digit; end is the index after the
    // digits, 3 for "b42rest".
    EXPECT_EQ(readSwitchNumber(u"b42rest", 1).value, 42);
    EXPECT_EQ(readSwitchNumber(u"b42rest", 1).end, 3);
    EXPECT_EQ(readSwitchNumber(u"b-7", 1).value, -7);
    // No digits give 0, and values past the int32 range are clamped to INT32_MAX or INT32_MIN.
    EXPECT_EQ(readSwitchNumber(u"bx", 1).value, 0);
    EXPECT_EQ(readSwitchNumber(u"b99999999999", 1).value, INT32_MAX);
    EXPECT_EQ(readSwitchNumber(u"b-99999999999", 1).value, INT32_MIN);
}

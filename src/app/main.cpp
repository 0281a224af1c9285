/*
 * Decides from the command-line words whether the program runs a tool, a console batch or the
 * windowed program, creates the matching application object, and dispatches. Only the words before
 * "--" are options. The first option picks --dump, --render, --enhance or --print, while --help
 * and --version count anywhere among the options. wantsWindow and main test the words in the same
 * order, so adding a tool means changing both. A failed write to standard output turns into exit
 * status 1.
 */
#include "app/lumicall_console.h"
#include "app/windowed_program.h"
#include "batch/batch_console.h"
#include "batch/command_line.h"
#include "batch/print_command.h"
#include "batch/render_command.h"
#include "batch/trace_dump.h"
#include "platform/file_name.h"
#include "platform/memory_tuning.h"

#include <QApplication>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// --help prints this, then each tool's own usage text, then usageTail, in that order.
const char* const usage =
    "Usage: tracora [SWITCH]... [FILE]...\n"
    "  or:  tracora -c[OPTIONS] FILE...\n"
    "  or:  tracora -e[OPTIONS] .EXT FILE...   or   tracora -ea[OPTIONS] OUTPUT FILE...\n"
    "  or:  tracora -d[OPTIONS] FILE...\n"
    "View and edit DNA sequencing chromatograms (ABIF .ab1/.abi, SCF, ZTR).\n"
    "Switches may begin with \"-\" or \"/\"; a word beginning with \"/\" that names\n"
    "an existing file or holds a further \"/\" is a file. After \"--\" every word\n"
    "is a file.\n"
    "\n"
    "Batches (the switch must come first; no window is opened):\n"
    "  -c[OPTIONS] FILE...  convert each trace to ABIF (FILE.ab1) beside it;\n"
    "                   a digit 1-9 converts to SCF (FILE.scf) instead,\n"
    "                   w overwrites existing outputs (else they are skipped)\n"
    "  -e[OPTIONS] .EXT FILE...\n"
    "                   export each trace's sequence between its trims to FILE.EXT\n"
    "                   in the format of the setting \"Export Format\"; a digit\n"
    "                   chooses (and keeps) the format: 0 Line, 1 FASTA, 2 FASTQ,\n"
    "                   3 EMBL, 4 GenBank, 5 GCG RSF; w overwrites existing outputs\n"
    "  -ea[OPTIONS] OUTPUT FILE...\n"
    "                   export every sequence into the one file OUTPUT, which must\n"
    "                   not exist unless w is given\n"
    "  -d[OPTIONS] FILE...  export each trace's processed signal heights as text\n"
    "                   to FILE.txt; t separates columns with tabs, w overwrites\n"
    "  Trims, names and layouts come from the saved settings. Exit status: 0 when\n"
    "  every file was processed, 1 when any failed, 2 for a usage error.\n"
    "\n"
    "Switches for the files opened in windows:\n"
    "  -bN              scroll so that base N (counting from 0) is at the left edge\n"
    "  -fN, -fA         show translation frame N (1-3); A: the longest open\n"
    "                   reading frame\n"
    "  -r, -r0          show reverse-complemented; -r0 shows forward\n"
    "  -lXxY, -lX,Y     window left and top edge (starts a program of its own)\n"
    "  -wWxH            window width and height (starts a program of its own)\n"
    "  -p FILE          print the file on the default printer ($LPDEST, $PRINTER,\n"
    "                   else the system's) and end\n"
    "  -pt FILE PRINTER print the file on that printer and end; a PRINTER ending\n"
    "                   in .pdf is a file the printout is written to as PDF\n"
    "  -uninstall       remove the file associations and end (first argument)\n"
    "  -report FILE     send a problem report and end (first argument; the\n"
    "                   program's own crash handler starts it so)\n"
    "  Any other switch starts a program of its own rather than handing the\n"
    "  files to one already running.\n"
    "\n"
    "Tools:\n"
    "  --dump FILE...   print what is read from each trace file as one JSON\n"
    "                   object per line; exit status 1 when any file failed\n";
const char* const usageTail =
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

int usageError(const QString& what)
{
    return reportUsageError(what);
}

// The words after the program name. A file name reaches the file system
// byte for byte, whatever the locale, even when it is not UTF-8.
QStringList commandWords(int argc, char* argv[])
{
    QStringList words;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i)
        words << decodeFileName(QByteArray(argv[i]));
    return words;
}

// The words that may be options: after "--" every word is a file.
QStringList optionWords(const QStringList& words)
{
    // indexOf gives -1 when there is no "--", and mid with length -1 takes every word; so "a -- b"
    // yields just "a".
    return words.mid(0, words.indexOf(QStringLiteral("--")));
}

// A GNU-style long option that none of the tools above knows.
const QString* unknownLongOption(const QStringList& options)
{
    // Returns the first word starting with "--", known or not; main has already handled --help,
    // --version and the first-word tools before it asks.
    for (const QString& word : options)
        if (word.startsWith(QLatin1String("--")))
            return &word;
    return nullptr;
}

// What was printed must have arrived: a full disk or a closed pipe fails
// the run.
int endStandardOutput(int status)
{
    // fflush fails on a full disk or a closed pipe; ferror also catches errors left by earlier
    // writes.
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout))
        return status;
    // errno is saved before fprintf, which could change it.
    const int error = errno;
    // Only a failing flush has an errno worth showing; an error flagged only by ferror prints the
    // bare message.
    std::fprintf(stderr, "tracora: cannot write to standard output%s%s\n", flushed ? "" : ": ",
                 flushed ? "" : std::strerror(error));
    return 1;
}

int runDumpCommand(const QStringList& words)
{
    QStringList files = words;
    // removeOne drops only the first "--", so a second "--" stays as a file name.
    files.removeOne(QStringLiteral("--"));
    if (files.isEmpty())
        return usageError(QStringLiteral("--dump needs at least one file"));
    // runDump's status passes through endStandardOutput, so a failed write of the JSON lines also
    // gives 1.
    return endStandardOutput(runDump(files, false));
}
} // namespace

namespace {
// The program runs a window unless the words ask for a tool or a batch.
bool wantsWindow(const QStringList& args, const QStringList& options)
{
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("--version")))
        return false;
    // Only the first option picks a tool. A tool word after another word falls through to
    // unknownLongOption and is treated as unknown, unless the switch parser takes the line as a
    // batch.
    if (!options.isEmpty() && (options.first() == QStringLiteral("--dump") ||
                               options.first() == QStringLiteral("--render") ||
                               options.first() == QStringLiteral("--print") ||
                               options.first() == QStringLiteral("--enhance")))
        return false;
    // A console batch found by the switch parser, or any unknown long option, also means no
    // window, so the error reaches the console.
    return !isConsoleBatch(parseCommandLine(args).action) && !unknownLongOption(options);
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool window, bool render)
{
    if (window)
        return std::make_unique<QApplication>(argc, argv);
    // Only rendering needs fonts and images; the rest stays on the core application.
    if (render)
        return makeRenderApplication(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}
} // namespace

int main(int argc, char* argv[])
{
    // Past a file size limit a write then fails with EFBIG and is reported like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    // Both lists are built before the application object exists, since QApplication can strip its
    // own switches from argv.
    const QStringList args = commandWords(argc, argv);
    const QStringList options = optionWords(args);
    const bool render = !options.isEmpty() && options.first() == QStringLiteral("--render");
    const bool print = !options.isEmpty() && options.first() == QStringLiteral("--print");
    const bool window = wantsWindow(args, options);
    // Batches read file after file into buffers of the same sizes; a window
    // lives long and gives memory back.
    if (!window)
        keepFreedMemoryForReuse();
    // Print gets the same application as render: both go through makeRenderApplication.
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, window, render || print);
    // Set once the application object exists and before any command runs, so every path below sees
    // them.
    QCoreApplication::setOrganizationName(QStringLiteral("Ornivale"));
    QCoreApplication::setApplicationName(QStringLiteral("Tracora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRACORA_VERSION));

    // Help wins over every other word, then version, before any tool runs.
    if (options.contains(QStringLiteral("--help"))) {
        std::fputs(usage, stdout);
        std::fputs(renderUsage, stdout);
        std::fputs(printUsage, stdout);
        std::fputs(enhanceUsage, stdout);
        std::fputs(usageTail, stdout);
        return endStandardOutput(0);
    }
    if (options.contains(QStringLiteral("--version"))) {
        std::printf("tracora %s\n", TRACORA_VERSION);
        return endStandardOutput(0);
    }
    if (!options.isEmpty() && options.first() == QStringLiteral("--dump"))
        return runDumpCommand(args.mid(1));
    if (render)
        return runRender(args.mid(1));
    if (!options.isEmpty() && options.first() == QStringLiteral("--enhance"))
        return runEnhanceCommand(args.mid(1));
    if (print)
        return runPrint(args.mid(1));
    const CommandLine line = parseCommandLine(args);
    // Batch switches are parsed from all the words, not just the options. Only after them are long
    // options that no tool claimed rejected.
    if (isConsoleBatch(line.action))
        return runConsoleBatch(line);
    // Reached only for a word such as --foo before any "--"; the status comes from
    // reportUsageError.
    if (const QString* option = unknownLongOption(options))
        return usageError(QStringLiteral("unknown option %1").arg(*option));
    // Everything else, including no words at all, opens windows for the parsed line.
    return runWindowedProgram(line);
}

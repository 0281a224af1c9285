/*
 * Turns the words after the program name into a CommandLine. parseCommandLine looks first for
 * /report and the batch switches, which claim the rest of the line for themselves. Otherwise
 * readOpenWords sorts each word into a file or a switch applied to StartupOptions, and the print
 * verbs then trim the file list. isSwitchWord decides both paths, so a word such as "/home/a.trc"
 * stays a file.
 */
#include "command_line.h"

#include <QFileInfo>
#include <cstdio>

namespace {
// isSwitchWord never counts this word as a switch, so it reaches the checks that end switch
// reading.
const QString endOfSwitches = QStringLiteral("--");

// The batch switches count only as the first word, and only in lower case.
std::optional<CommandAction> batchAction(const QString& first)
{
    if (!isSwitchWord(first))
        return std::nullopt;
    // isSwitchWord guarantees at least two characters. Only lower case matches: "/cq" or "-cq"
    // gives convert, while "/Cq" falls through to opening files.
    switch (first[1].unicode()) {
    case 'c':
        return CommandAction::convert;
    case 'e':
        return CommandAction::exportSequences;
    case 'd':
        return CommandAction::exportTraceData;
    default:
        return std::nullopt;
    }
}

bool isFirstWordSwitch(const QString& first, const char* name)
{
    // The rest must match exactly and in case: "/report" and "-report" count, "/Report" does not.
    return isSwitchWord(first) && first.mid(1) == QLatin1String(name);
}

// The print verbs, like the shell's: the first file is the one printed;
// for /pt the next word names the printer (a driver and a port, which mean
// nothing here, may follow it).
void keepPrintWords(CommandLine& line)
{
    // For "/pt a.trc printer drv port", files becomes [a.trc] and printer becomes "printer"; with
    // /p only the first file is kept.
    if (line.action == CommandAction::printTo && line.files.size() > 1)
        line.printer = line.files[1];
    line.files = line.files.mid(0, 1);
}

void readOpenWords(const QStringList& words, CommandLine& line)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // Every word after "--" becomes a file, even one that looks like a switch.
        if (word == endOfSwitches) {
            line.files += words.mid(i + 1);
            break;
        }
        if (!isSwitchWord(word)) {
            line.files.push_back(word);
            continue;
        }
        const QString body = word.mid(1);
        // applySwitch also sees "p" and "pt"; it has no case for the letter p, so those set
        // separateInstance as well.
        applySwitch(line.options, body);
        // Unlike the batch switches, the print verbs match in either case.
        if (body.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0)
            line.action = CommandAction::print;
        else if (body.compare(QLatin1String("pt"), Qt::CaseInsensitive) == 0)
            line.action = CommandAction::printTo;
    }
    if (line.action == CommandAction::print || line.action == CommandAction::printTo)
        keepPrintWords(line);
}
} // namespace

bool isSwitchWord(const QString& word)
{
    if (word.size() < 2 || word == endOfSwitches)
        return false;
    if (word[0] == QLatin1Char('-'))
        return true;
    if (word[0] != QLatin1Char('/'))
        return false;
    // "/x" is a switch unless the rest holds another "/" or a file of that exact name exists.
    return !word.mid(1).contains(QLatin1Char('/')) && !QFileInfo::exists(word);
}

CommandLine parseCommandLine(const QStringList& words)
{
    CommandLine line;
    if (words.isEmpty())
        return line;
    const QString& first = words.first();
    // "/report" with no file after it is not a report; it falls through to readOpenWords.
    if (isFirstWordSwitch(first, "report") && words.size() >= 2) {
        line.action = CommandAction::report;
        line.reportFile = words[1];
        return line;
    }
    if (const auto batch = batchAction(first)) {
        line.action = *batch;
        // For "/cq", batchOptions is "q".
        line.batchOptions = first.mid(2);
        line.batchWords = words.mid(1);
        // "--" lets a file name begin with "-".
        line.batchWords.removeOne(endOfSwitches);
        // A batch always runs in a program of its own.
        line.options.separateInstance = 1;
        return line;
    }
    readOpenWords(words, line);
    // Set after readOpenWords, so it wins over a print verb found among the words.
    if (isFirstWordSwitch(first, "uninstall"))
        line.action = CommandAction::uninstall;
    return line;
}

int reportUsageError(const QString& what)
{
    std::fprintf(stderr, "tracora: %s\nTry 'tracora --help' for more information.\n", what.toUtf8().constData());
    return 2;
}

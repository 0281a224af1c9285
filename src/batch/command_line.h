#pragma once
// The program's command line: file names, the switches of StartupOptions,
// the print verbs, and the words that make the program run a batch and end.
//
// Switches begin with "/" or, as usual here, with "-". A word beginning with
// "/" is a file rather than a switch when it names an existing file or holds
// a further "/" (an absolute path). After "--" every word is a file.

#include "startup_options.h"

#include <QString>
#include <QStringList>
#include <optional>

enum class CommandAction {
    open,            // open the files, each in a window of its own
    print,           // /p file
    printTo,         // /pt file printer [driver port]
    uninstall,       // /uninstall as the first argument
    report,          // /report as the first argument, then the crash report to send
    convert,         // /c... as the first argument
    exportSequences, // /e... as the first argument
    exportTraceData, // -d... as the first argument
};

struct CommandLine {
    CommandAction action = CommandAction::open;
    StartupOptions options;
    QStringList files;        // in the order given
    QString batchOptions;     // the characters after /c, /e or -d
    QStringList batchWords;   // every word after the batch switch, as given
    QString printer;          // /pt
    QString reportFile;       // /report
};

// Reads the words after the program name.
CommandLine parseCommandLine(const QStringList& words);

// True when the word is a switch: "-x", or "/x" without a further "/" that
// names no existing file. "--" and "-" alone are not.
bool isSwitchWord(const QString& word);

// "tracora: what" and a pointer to --help on standard error; returns the
// exit status of a usage error, 2.
int reportUsageError(const QString& what);

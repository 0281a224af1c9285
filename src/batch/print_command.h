#pragma once
// `tracora --print OUT.pdf FILE...`: the printout of each file, laid out as
// printing lays it out with the saved print options, one after another in
// one PDF, without any window.

#include <QStringList>

// Runs the command on the arguments after "--print"; returns the exit
// status (2 for a usage error, 1 when a trace or the output failed).
int runPrint(const QStringList& args);

// The command, as --help lists it.
extern const char* const printUsage;

// The printer the PDF stands for.
constexpr int printDotsPerInch = 600;

#pragma once
// The print verbs of the command line: /p FILE prints the file on the
// default printer, /pt FILE PRINTER on the named one, without a dialog and
// with the saved print options; then the program ends. PRINTER may be any
// printer Qt offers or, as Qt's print dialog offers it, a PDF file: a name
// ending in ".pdf". The default printer is $LPDEST, then $PRINTER, then the
// system's default, as lp and lpr find it.
//
// When there is no default printer or no printer of the given name, a
// message says so, nothing is printed and the program ends with status 1.

#include "batch/command_line.h"

class CTracoraApp;

bool isPrintVerb(CommandAction action);

// Prints the first file of the line and closes its window again; returns
// the program's exit status (0 printed, 1 not, 2 no file given).
int runPrintVerb(CTracoraApp& app, const CommandLine& line);

#pragma once
// The batches the command line runs without any window (/c, /e and -d as
// the first argument): the settings are read first and written back at the
// end, every message goes to standard error, and an existing output is
// overwritten when the switch holds w and skipped otherwise.

#include "command_line.h"

// True for the actions runConsoleBatch runs.
bool isConsoleBatch(CommandAction action);

// Returns the exit status: 0 when every file was processed (converted,
// exported, or skipped because its output exists or it holds nothing to
// write), 1 when any failed or the settings could not be written back,
// 2 for a command line that cannot be run.
int runConsoleBatch(const CommandLine& line);

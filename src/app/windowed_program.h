#pragma once
// The windowed program from start to exit: the single instance, the
// settings, the file types, the first windows, the event loop, and the
// settings written back at the end.

struct CommandLine;

// Runs with the QApplication already made; returns the exit status.
int runWindowedProgram(const CommandLine& line);

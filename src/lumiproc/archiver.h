#pragma once
// The external 7-Zip console archiver. It is started with an argument vector,
// never through a shell, and the archive password reaches it on its standard
// input rather than on its command line, where other users could read it.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lumiproc {

inline constexpr std::chrono::milliseconds kArchiverTimeLimit {5000};

// archiverFailed: it ran and ended with a non-zero exit code, so what it
// left behind (a half-written archive or half the files) must not be used.
enum ArchiverOutcome { archiverFinished = 0, archiverFailed = 1, archiverMissing = 2, archiverTimedOut = 39 };

// "7za" beside the host program's executable, else the first on PATH.
std::optional<std::string> findArchiver();

// Argument lists after the program name. With a password the archiver asks
// for it on its standard input.
std::vector<std::string> packArguments(bool encrypted, const std::string& archive, const std::string& file);
std::vector<std::string> unpackArguments(bool encrypted, const std::string& archive, const std::string& folder);
// The technical listing ("-slt") of what the archive holds, without unpacking.
std::vector<std::string> listArguments(const std::string& archive);

// Runs the archiver and waits up to limit; a run that takes longer is killed.
// Its standard output goes to output when that is an open descriptor, else
// nowhere. The library's own settings stay out of its environment.
ArchiverOutcome runArchiver(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& password, std::chrono::milliseconds limit, int output = -1);

} // namespace lumiproc

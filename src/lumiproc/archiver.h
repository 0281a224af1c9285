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

enum ArchiverOutcome { archiverFinished = 0, archiverMissing = 2, archiverTimedOut = 39 };

// "7za" beside the host program's executable, else the first on PATH.
std::optional<std::string> findArchiver();

// Argument lists after the program name. With a password the archiver asks
// for it on its standard input.
std::vector<std::string> packArguments(bool encrypted, const std::string& archive, const std::string& file);
std::vector<std::string> unpackArguments(bool encrypted, const std::string& archive, const std::string& folder);

// Runs the archiver and waits up to limit; a run that takes longer is killed.
// The archiver's own exit code is not examined: only the archives it leaves
// behind count.
ArchiverOutcome runArchiver(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& password, std::chrono::milliseconds limit);

} // namespace lumiproc

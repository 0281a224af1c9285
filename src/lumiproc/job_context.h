#pragma once
// Everything one job works with: the opened block, the configuration read at
// its start and the paths derived while preparing it. Each call of
// lmRemoteRun has its own, so jobs on different threads share nothing here.

#include "library_config.h"
#include "lumiproc.h"
#include "secret_memory.h"

#include <string>
#include <sys/types.h>

namespace lumiproc {

struct JobContext {
    // The opened block carries the proxy credentials, so it lives on pages
    // kept out of core dumps and wiped when the job ends.
    tracora::SecretBox<LumicallJobBlock> secretBlock;
    LumicallJobBlock& block = *secretBlock;
    LibraryConfig config;

    // UTF-8 forms of the caller's texts.
    std::string inputPath;
    std::string outputFolder;
    std::string accountCode;

    std::u16string inputFileName;
    std::u16string baseName; // the input file name without its extension
    std::string outputTracePath;
    std::string logPath;
    std::string workFolder;
    std::string jobName;
    std::string archivePath;
    std::string workFilePath;
    std::string stagingFolder; // private folder the result archive is unpacked into
    std::string optionString;
    // Outputs are created with the input trace's permissions (less any
    // execute bits), masked by the umask like any new file.
    mode_t outputMode = 0666;

    bool retryFiles = true;
    int resultCode = 0;
    std::u16string resultLine;

    JobContext() = default;
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    // outputFolder + "/" + name, the way every output path is formed.
    std::string inOutputFolder(const std::u16string& name) const;
    std::string inOutputFolder(const std::string& name) const;
};

} // namespace lumiproc

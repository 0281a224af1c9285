#pragma once
// Helpers for the library's tests: a temporary folder, the enhancement
// double as a child process, and a job fixture that runs lmRemoteRun against
// it with every pause cut to nothing.

#include "lumiproc/lumiproc.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumiproc_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

struct DoubleRequest {
    std::string method;
    std::string path;
    std::string userAgent;
    std::string proxyAuthorization;
    std::string options;
    std::string otherHeaders;
};

// The enhancement double, listening on 127.0.0.1 until it is destroyed.
class EnhanceDouble {
public:
    EnhanceDouble(const std::string& folder, std::vector<std::string> options);
    ~EnhanceDouble();
    EnhanceDouble(const EnhanceDouble&) = delete;
    EnhanceDouble& operator=(const EnhanceDouble&) = delete;

    int port() const { return m_port; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::vector<DoubleRequest> requests() const;
    int count(const std::string& method) const;

private:
    std::string m_record;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_port = 0;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool exists(const std::string& path);
std::vector<std::string> folderEntries(const std::string& path);
std::vector<std::string> splitFields(const std::string& line, char separator = '\t');
// The job block as the program fills it from its default settings (no paths).
LumicallJobBlock programDefaults();
void setField(LmChar* field, size_t capacity, const std::string& text);
// A port on 127.0.0.1 where nothing listens.
int unusedPort();
// Whether the mapping that holds address carries the "dd" flag in
// /proc/self/smaps: its pages are left out of core dumps.
bool keptOutOfCoreDumps(const void* address);

// Sets an environment variable for its lifetime and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A job's result line with what the job cost: wall time and how far the
// process's resident memory rose above where it stood at the start.
struct MeasuredRun {
    std::optional<std::string> line;
    std::chrono::milliseconds took {0};
    long memoryGrowthKiB = 0;
};

inline constexpr const char* kAccountCode = "TRC01";
inline constexpr const char* kAccountNumber = "424242";

// One temporary world per test: data, config, input and output folders, with
// the environment pointed at them.
class JobTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The block a caller fills with the program's default settings.
    LumicallJobBlock defaultBlock(const std::string& inputPath) const;
    // Starts a double and makes it the account's regular and fallback host.
    EnhanceDouble& startDouble(std::vector<std::string> options = {});
    void writeConfig(const std::string& serverLine, const std::string& extra = {});
    // Copies the shared sample trace into the input folder (skips when absent).
    std::string sampleInput(const std::string& name);
    // Seals the block, runs the job and returns the result line (UTF-8), or
    // none when the library returned null.
    std::optional<std::string> run(const LumicallJobBlock& block);
    MeasuredRun runMeasured(const LumicallJobBlock& block);
    // Puts a stand-in "7za" first on PATH that notes each call's arguments
    // and environment, then runs the real one; returns the file of notes.
    // Start the double before: it keeps using the real archiver.
    std::string spyOnArchiver();

    std::string root() const { return m_temp->path(); }
    std::string inputFolder() const { return root() + "/in"; }
    std::string outputFolder() const { return root() + "/out"; }
    std::string workFolder() const { return root() + "/data/Lumicall 6 RP"; }

    std::unique_ptr<TempFolder> m_temp;
    std::vector<std::unique_ptr<EnhanceDouble>> m_doubles;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

} // namespace lumiproc_test

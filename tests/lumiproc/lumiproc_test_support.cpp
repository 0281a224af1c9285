/*
 * Implements the shared test helpers: a temporary folder deleted with its contents, the
 * enhancement double run as a child process, file and text helpers, scoped environment changes and
 * the JobTest fixture. A fixture test typically builds a block with defaultBlock, points the
 * configuration at a double through startDouble, and calls run, which seals the block, passes it
 * to lmRemoteRun and converts the returned UTF-16 line to UTF-8. SetUp has to come first, because
 * root() and every folder built on it read the TempFolder it creates. TearDown undoes things in
 * reverse: it stops the doubles, then restores the environment, then deletes the folder.
 */
#include "lumiproc_test_support.h"

#include "lumiproc/seal.h"
#include "lumiproc/text_convert.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lumiproc_test {
namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // mkdtemp fills in the XXXXXX in place, inside the string's own buffer, and creates the folder
    // with mode 0700, so pattern then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "lumiproc-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

namespace {

// Reads a single byte per call so that nothing after the newline is taken from the pipe. One
// deadline covers every read. On timeout, a poll error or end of file it returns whatever has
// arrived, which may have no newline.
std::string readLineWithin(int fd, std::chrono::milliseconds limit)
{
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        line += c;
    }
    return line;
}

} // namespace

EnhanceDouble::EnhanceDouble(const std::string& folder, std::vector<std::string> options)
{
    // The counter gives each double in the process its own record file, even when several share
    // one folder.
    static int serial = 0;
    m_record = folder + "/double-" + std::to_string(++serial) + ".requests";
    // The record starts out empty, so requests() on a double that received nothing returns an
    // empty list instead of reading a missing file.
    writeFile(m_record, "");
    std::vector<std::string> words {TRACORA_PYTHON3, TRACORA_ENHANCE_DOUBLE, "--record", m_record};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int input[2], output[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child. dup2 onto descriptors 0 and 1
    // clears that flag on the copies, so only the child's stdin and stdout survive the exec.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipes for the double");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // posix_spawn does not search PATH, so argv[0], the configured interpreter, must be a usable
    // path.
    int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends. Holding output[1] open would keep the reader from ever
    // seeing end of file if the child died before printing.
    close(input[0]);
    close(output[1]);
    m_input = input[1];
    // The double must print "PORT n" as its first line. For example, "PORT 40123\n" gives
    // stoi("40123\n") = 40123. If the spawn fails, line is empty, so the check below throws.
    std::string line = spawned == 0 ? readLineWithin(output[0], std::chrono::seconds(20)) : std::string();
    close(output[0]);
    if (line.rfind("PORT ", 0) != 0)
        throw std::runtime_error("the enhancement double did not start: " + line);
    m_port = std::stoi(line.substr(5));
}

EnhanceDouble::~EnhanceDouble()
{
    // Closing its input is the double's signal to stop.
    close(m_input);
    // Polls every 5 ms for up to 5 s for the double to exit, then kills and reaps it so no zombie
    // outlives the test.
    if (m_pid <= 0)
        return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Each record line is one request with tab-separated fields. resize(6) pads a short line with
// empty fields and drops any extra ones.
std::vector<DoubleRequest> EnhanceDouble::requests() const
{
    std::vector<DoubleRequest> all;
    std::istringstream lines(readFile(m_record));
    for (std::string line; std::getline(lines, line);) {
        auto f = splitFields(line);
        f.resize(6);
        all.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return all;
}

int EnhanceDouble::count(const std::string& method) const
{
    int n = 0;
    for (const DoubleRequest& request : requests())
        n += request.method == method ? 1 : 0;
    return n;
}

std::string readFile(const std::string& path)
{
    // Opened in binary so bytes come back exactly as stored. A file that cannot be opened yields
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool exists(const std::string& path)
{
    return fs::exists(path);
}

std::vector<std::string> folderEntries(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error_code overload a missing folder gives an empty list. Sorting makes comparisons
    // independent of directory order.
    for (const auto& entry : fs::directory_iterator(path, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every separator ends a field, so the count is separators plus one: "a\t\tb" gives "a", "", "b",
// and "" gives one empty field.
std::vector<std::string> splitFields(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, start)) {
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// capacity counts UTF-16 units including the terminator, so text may fill at most capacity - 1
// units. A failed ASSERT only returns from this helper, leaving the field untouched.
void setField(LmChar* field, size_t capacity, const std::string& text)
{
    std::u16string wide = lumiproc::toUtf16(text);
    ASSERT_LT(wide.size(), capacity);
    std::copy(wide.begin(), wide.end(), field);
    field[wide.size()] = 0;
}

// Binding to port 0 makes the kernel pick a free loopback port. getsockname reads that port back
// before the socket is closed, so nothing listens there.
int unusedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// The previous value is captured before the change so the destructor can restore it. A nullopt
// value unsets the variable.
ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name)
{
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

void JobTest::SetUp()
{
    m_temp = std::make_unique<TempFolder>();
    // lumiproc.conf is written under config/Ornivale, which XDG_CONFIG_HOME below points at. The
    // work folder lies under data, which XDG_DATA_HOME points at.
    for (const char* folder : {"/in", "/out", "/config/Ornivale", "/data/Lumicall 6 RP"})
        fs::create_directories(root() + folder);
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", root() + "/data"));
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", root() + "/config"));
    // Clearing LUMIPROC_CONFIG and the password leaves the file under XDG_CONFIG_HOME as the only
    // configuration, and a pause percent of 0 removes every retry pause.
    m_env.push_back(std::make_unique<ScopedEnv>("LUMIPROC_CONFIG", std::nullopt));
    m_env.push_back(std::make_unique<ScopedEnv>("LUMIPROC_ARCHIVE_PASSWORD", std::nullopt));
    m_env.push_back(std::make_unique<ScopedEnv>("LUMIPROC_PAUSE_PERCENT", "0"));
}

void JobTest::TearDown()
{
    // Doubles stop before the environment is restored and the folder holding their record files is
    // removed.
    m_doubles.clear();
    m_env.clear();
    m_temp.reset();
}

LumicallJobBlock programDefaults()
{
    // The caller fields the program fills from its default settings.
    LumicallJobBlock b {};
    b.goodQuality = 20;
    b.goodBaseImprovement = -20;
    b.fuseTrace = 1;
    b.nThreshold = 5;
    b.skipShortPcr = 700;
    b.smoothLevel = 2;
    b.smoothBase = 1000;
    b.qCountWindow = 20;
    b.nTrimWindow = 20;
    b.qAvgWindow = 20;
    b.qAvgValue = 12;
    b.trimAllTraces = 1;
    b.cleanBaseline = 1;
    b.extraBaseline = 7;
    b.seqOutput = 7;
    b.phdOutput = 1;
    b.traceOutput = 1;
    b.basecaller = 3;
    return b;
}

// In /proc/self/smaps each mapping begins with a "start-end" header followed by its fields. The
// VmFlags line after the header whose range holds address decides the answer.
bool keptOutOfCoreDumps(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool holds = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0, end = 0;
        // Only a mapping's first line starts with "start-end".
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
            // holds is recomputed at every header, so only the flags of the mapping that contains
            // the address are examined.
            holds = start <= at && at < end;
        } else if (holds && line.rfind("VmFlags:", 0) == 0) {
            std::istringstream flags(line.substr(8));
            for (std::string flag; flags >> flag;) {
                if (flag == "dd")
                    return true;
            }
            // The containing mapping's flags were found without "dd".
            return false;
        }
    }
    return false;
}

LumicallJobBlock JobTest::defaultBlock(const std::string& inputPath) const
{
    LumicallJobBlock b = programDefaults();
    setField(b.inputPath, LM_LONG_TEXT, inputPath);
    setField(b.outputFolder, LM_LONG_TEXT, outputFolder());
    setField(b.accountCode, LM_SHORT_TEXT, kAccountCode);
    b.proxyPort = 80;
    b.retryFiles = 1;
    // The program always allows the fallback host; the switch it sets lasts
    // for the whole process, so only the test about it turns it on.
    b.fallbackAllowed = 0;
    return b;
}

EnhanceDouble& JobTest::startDouble(std::vector<std::string> options)
{
    // Each double is held through a unique_ptr, so the returned reference stays valid as the
    // vector grows.
    m_doubles.push_back(std::make_unique<EnhanceDouble>(root(), std::move(options)));
    EnhanceDouble& started = *m_doubles.back();
    // Every start rewrites the configuration with a single address for the account, so the most
    // recently started double serves the job.
    writeConfig("server." + std::string(kAccountCode) + " = " + started.hostAndPort());
    return started;
}

void JobTest::writeConfig(const std::string& serverLine, const std::string& extra)
{
    writeFile(root() + "/config/Ornivale/lumiproc.conf",
              "# written by the test\n" + serverLine + "\naccount_number." + kAccountCode + " = " + kAccountNumber
                  + "\n" + extra + "\n");
}

std::string JobTest::sampleInput(const std::string& name)
{
    // The same shared 310.ab1 trace is copied under whatever name is asked for. Its mode is set to
    // owner read and write, 0600.
    std::string source = std::string(TRACORA_SHARED_TRACES) + "/310.ab1";
    if (!exists(source))
        return {};
    std::string path = inputFolder() + "/" + name;
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    return path;
}

namespace {

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm is resident pages, converted to KiB with the page size.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

MeasuredRun JobTest::runMeasured(const LumicallJobBlock& block)
{
    MeasuredRun measured;
    const long before = residentKiB();
    std::atomic<bool> done {false};
    std::atomic<long> peak {before};
    // Sampled rather than taken from the high-water mark, which earlier tests
    // of the same process may already have raised.
    std::thread sampler([&] {
        while (!done.load()) {
            peak.store(std::max(peak.load(), residentKiB()));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    auto start = std::chrono::steady_clock::now();
    measured.line = run(block);
    measured.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // done is set only after the job returns, and join comes before peak is read, so the final
    // value includes every sample.
    done.store(true);
    sampler.join();
    measured.memoryGrowthKiB = peak.load() - before;
    return measured;
}

std::string JobTest::spyOnArchiver()
{
    std::string tools = root() + "/tools";
    std::string notes = root() + "/archiver-calls";
    fs::create_directories(tools);
    // Each call: a line "call:" with its arguments, then its environment.
    writeFile(tools + "/7za", "#!/bin/sh\necho \"call: $@\" >> '" + notes + "'\nenv >> '" + notes
                                  + "'\nexec /usr/bin/7za \"$@\"\n");
    fs::permissions(tools + "/7za", fs::perms::owner_all);
    // The PATH change is held in m_env and is undone at TearDown with the rest of the environment.
    m_env.push_back(std::make_unique<ScopedEnv>("PATH", tools + ":/usr/bin:/bin"));
    return notes;
}

std::optional<std::string> JobTest::run(const LumicallJobBlock& block)
{
    auto sealed = tracora::sealBytes(&block, sizeof block);
    if (!sealed) {
        ADD_FAILURE() << "sealing failed";
        return std::nullopt;
    }
    JobRecord record {sealed->data(), static_cast<uint32_t>(sealed->size())};
    LmChar* text = lmRemoteRun(&record);
    // A null from the library becomes nullopt, while an empty line stays an empty string. Tests
    // rely on telling the two apart.
    if (text == nullptr)
        return std::nullopt;
    std::u16string line(text);
    // The returned text is copied into line before lmRemoteFree releases it.
    lmRemoteFree(text);
    return lumiproc::toUtf8(line);
}

} // namespace lumiproc_test

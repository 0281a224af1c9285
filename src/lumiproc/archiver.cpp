#include "archiver.h"

#include "file_ops.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lumiproc {
namespace {

constexpr const char* kArchiverName = "7za";

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> executableFolder()
{
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return std::nullopt;
    path.resize(static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::nullopt;
    return path.substr(0, slash);
}

std::optional<std::string> findOnPath()
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return std::nullopt;
    std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        // An empty entry means the current folder; a job should not run
        // whatever happens to lie there.
        if (!folder.empty() && folder[0] == '/' && isExecutableFile(folder + "/" + kArchiverName))
            return folder + "/" + kArchiverName;
        start = end + 1;
    }
    return std::nullopt;
}

// The password goes into the pipe before the archiver starts: it fits in the
// pipe's buffer, and the write cannot meet a reader that has already gone.
std::optional<FileHandle> passwordInput(const std::string& password)
{
    if (password.empty())
        return FileHandle(open("/dev/null", O_RDONLY | O_CLOEXEC));
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    FileHandle reader(ends[0]);
    FileHandle writer(ends[1]);
    std::string line = password + "\n";
    if (line.size() > 4096 || !writeAll(writer.get(), line.data(), line.size()))
        return std::nullopt;
    return reader;
}

class SpawnActions {
public:
    SpawnActions() { m_ok = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        if (m_ok)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // Standard input from input, output to output or nowhere, and no other
    // descriptor of the host program inherited.
    bool prepare(int input, int output)
    {
        bool outputReady = output >= 0 ? posix_spawn_file_actions_adddup2(&m_actions, output, 1) == 0
                                       : posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0;
        return m_ok && outputReady && posix_spawn_file_actions_adddup2(&m_actions, input, 0) == 0
            && posix_spawn_file_actions_addopen(&m_actions, 2, "/dev/null", O_WRONLY, 0) == 0
            && posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) == 0;
    }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions {};
    bool m_ok = false;
};

class SpawnAttributes {
public:
    SpawnAttributes() { m_ok = posix_spawnattr_init(&m_attributes) == 0; }
    ~SpawnAttributes()
    {
        if (m_ok)
            posix_spawnattr_destroy(&m_attributes);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // A process group of its own, so a stop reaches anything it started, and
    // default signal handling whatever the host program set up.
    bool prepare()
    {
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        return m_ok && posix_spawnattr_setpgroup(&m_attributes, 0) == 0
            && posix_spawnattr_setsigmask(&m_attributes, &none) == 0
            && posix_spawnattr_setsigdefault(&m_attributes, &all) == 0
            && posix_spawnattr_setflags(&m_attributes,
                                        POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)
            == 0;
    }
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes {};
    bool m_ok = false;
};

// The exit status once the child ended within limit; none when it is still
// running.
std::optional<int> waitForExit(pid_t child, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The host's environment without the library's settings: the archive
// password may be among them, and the archiver has no use for any.
std::vector<char*> archiverEnvironment()
{
    std::vector<char*> kept;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::string_view(*entry).substr(0, 9) != "LUMIPROC_")
            kept.push_back(*entry);
    }
    kept.push_back(nullptr);
    return kept;
}

void killAndReap(pid_t child)
{
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::optional<std::string> findArchiver()
{
    if (auto folder = executableFolder()) {
        std::string beside = *folder + "/" + kArchiverName;
        if (isExecutableFile(beside))
            return beside;
    }
    return findOnPath();
}

std::vector<std::string> packArguments(bool encrypted, const std::string& archive, const std::string& file)
{
    std::vector<std::string> arguments {"a", "-t7z", "-m0=PPmd", "-mf=Delta:2"};
    if (encrypted)
        arguments.push_back("-mhe=on");
    arguments.push_back("-mmt=off");
    if (encrypted)
        arguments.push_back("-p");
    // "--" ends the switches, so no path can be read as one.
    arguments.insert(arguments.end(), {"--", archive, file});
    return arguments;
}

std::vector<std::string> listArguments(const std::string& archive)
{
    return {"l", "-slt", "--", archive};
}

std::vector<std::string> unpackArguments(bool /*encrypted*/, const std::string& archive, const std::string& folder)
{
    // Without -p the archiver asks for the password on its standard input
    // when the archive needs one ("-p" with nothing after it would mean an
    // empty password here).
    return {"e", "-aoa", "-o" + folder, "--", archive};
}

ArchiverOutcome runArchiver(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& password, std::chrono::milliseconds limit, int output)
{
    auto input = passwordInput(password);
    SpawnActions actions;
    SpawnAttributes attributes;
    if (!input || !input->isOpen() || !actions.prepare(input->get(), output) || !attributes.prepare())
        return archiverMissing;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> environment = archiverEnvironment();
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), actions.get(), attributes.get(), argv.data(), environment.data()) != 0)
        return archiverMissing;
    input->reset();
    auto status = waitForExit(child, limit);
    if (!status) {
        killAndReap(child);
        return archiverTimedOut;
    }
    return WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? archiverFinished : archiverFailed;
}

} // namespace lumiproc

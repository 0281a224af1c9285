#include "user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tracora {
namespace {

std::optional<std::string> absoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> homeFolder()
{
    if (auto home = absoluteEnv("HOME"))
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::string(found->pw_dir);
}

std::optional<std::string> xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    if (auto folder = absoluteEnv(variable))
        return folder;
    auto home = homeFolder();
    if (!home)
        return std::nullopt;
    return *home + fallbackUnderHome;
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::optional<std::string> userDataHome()
{
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::optional<std::string> userConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::optional<std::string> tracoraDataFolder()
{
    auto home = userDataHome();
    if (!home)
        return std::nullopt;
    std::string folder = *home + "/Tracora";
    if (!makeFolders(folder, 0700))
        return std::nullopt;
    return folder;
}

bool makeFolders(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        // Another thread or process may create the same folder at the same time.
        if (!part.empty() && !isFolder(part) && mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return isFolder(path);
}

} // namespace tracora

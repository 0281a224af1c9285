#include "library_config.h"

#include "file_ops.h"
#include "user_folders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace lumiproc {
namespace {

constexpr size_t kMaxConfigBytes = 1 << 20;

std::string_view trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

template <class T>
std::optional<T> parseNumber(std::string_view text)
{
    T value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Only letters, digits, dots, hyphens, brackets (IPv6) and one port are
// accepted, so a host line cannot smuggle a path, user or query into the URL.
bool isHostAndPort(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!plain)
            return false;
    }
    return true;
}

void applyServerLine(LibraryConfig& config, const std::string& code, std::string_view value)
{
    std::istringstream words {std::string(value)};
    std::string regular, fallback;
    words >> regular >> fallback;
    ServerHosts hosts {serverBaseAddress(regular), serverBaseAddress(fallback.empty() ? regular : fallback)};
    if (!hosts.regular.empty() && !hosts.fallback.empty())
        config.servers[code] = hosts;
}

void applyLine(LibraryConfig& config, std::string_view key, std::string_view value)
{
    if (hasPrefix(key, "server.")) {
        applyServerLine(config, std::string(key.substr(7)), value);
    } else if (hasPrefix(key, "account_number_encrypted.")) {
        if (auto number = parseNumber<uint32_t>(value))
            config.encryptedAccountNumbers[std::string(key.substr(25))] = *number;
    } else if (hasPrefix(key, "account_number.")) {
        if (auto number = parseNumber<uint32_t>(value))
            config.accountNumbers[std::string(key.substr(15))] = *number;
    } else if (key == "archive_password") {
        if (!value.empty())
            config.archivePassword = std::string(value);
    } else if (key == "pause_percent") {
        if (auto percent = parseNumber<int>(value); percent && *percent >= 0 && *percent <= 100)
            config.pausePercent = *percent;
    } else if (key == "deadline_percent") {
        if (auto percent = parseNumber<int>(value); percent && *percent >= 1 && *percent <= 100)
            config.deadlinePercent = *percent;
    }
}

std::string readConfigFile()
{
    const char* chosen = std::getenv("LUMIPROC_CONFIG");
    std::string path;
    if (chosen != nullptr && chosen[0] != '\0') {
        path = chosen;
    } else if (auto home = tracora::userConfigHome()) {
        path = *home + "/Ornivale/lumiproc.conf";
    } else {
        return {};
    }
    // The file names the hosts the user's traces go to: one that someone
    // else could have written is not trusted.
    FileHandle in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!in.isOpen() || fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || (info.st_uid != geteuid() && info.st_uid != 0) || (info.st_mode & 022) != 0)
        return {};
    std::string text(kMaxConfigBytes, '\0');
    size_t done = 0;
    while (done < text.size()) {
        ssize_t got = read(in.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    text.resize(done);
    return text;
}

} // namespace

std::string serverBaseAddress(std::string_view text)
{
    std::string_view scheme = "http://";
    if (hasPrefix(text, "http://")) {
        text.remove_prefix(7);
    } else if (hasPrefix(text, "https://")) {
        scheme = "https://";
        text.remove_prefix(8);
    }
    if (!isHostAndPort(text))
        return {};
    return std::string(scheme) + std::string(text);
}

std::optional<ServerHosts> LibraryConfig::serversFor(const std::string& accountCode) const
{
    auto found = servers.find(accountCode);
    if (found == servers.end())
        found = servers.find("*");
    if (found == servers.end())
        return std::nullopt;
    return found->second;
}

uint32_t LibraryConfig::accountNumber(const std::string& accountCode, bool encryptUploads) const
{
    if (encryptUploads) {
        if (auto found = encryptedAccountNumbers.find(accountCode); found != encryptedAccountNumbers.end())
            return found->second;
    }
    if (auto found = accountNumbers.find(accountCode); found != accountNumbers.end())
        return found->second;
    uint32_t hash = 2166136261u;
    for (unsigned char c : accountCode) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

LibraryConfig parseLibraryConfig(std::string_view text)
{
    LibraryConfig config;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string_view::npos)
            continue;
        applyLine(config, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return config;
}

LibraryConfig loadLibraryConfig()
{
    LibraryConfig config = parseLibraryConfig(readConfigFile());
    if (const char* password = std::getenv("LUMIPROC_ARCHIVE_PASSWORD"); password && password[0] != '\0')
        config.archivePassword = password;
    if (const char* percent = std::getenv("LUMIPROC_PAUSE_PERCENT"))
        applyLine(config, "pause_percent", trimmed(percent));
    if (const char* percent = std::getenv("LUMIPROC_DEADLINE_PERCENT"))
        applyLine(config, "deadline_percent", trimmed(percent));
    return config;
}

} // namespace lumiproc

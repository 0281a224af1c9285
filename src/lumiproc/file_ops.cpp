#include "file_ops.h"

#include "job_context.h"
#include "pauses.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace lumiproc {
namespace {

constexpr int kFileTries = 11;
constexpr long kFilePauseStep = 31;
constexpr long kNetworkExtraPause = 10000;
constexpr int kNetworkPauseAfterTry = 9;

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The classic schedule waits longer on network shares; here that means a
// file system mounted from another machine.
bool isOnNetworkShare(const std::string& path)
{
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0 && statfs(folderOf(path).c_str(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
        return true;
    default:
        return false;
    }
}

} // namespace

bool withFileRetries(JobContext& job, const std::string& first, const std::string& second,
                     const std::function<bool()>& attempt)
{
    const int tries = job.retryFiles ? kFileTries : 1;
    for (int k = 1; k <= tries; ++k) {
        if (attempt())
            return true;
        if (k == tries)
            break;
        pauseMilliseconds(job, kFilePauseStep * k);
        if (k == kNetworkPauseAfterTry && (isOnNetworkShare(first) || isOnNetworkShare(second)))
            pauseMilliseconds(job, kNetworkExtraPause);
    }
    job.retryFiles = false;
    return false;
}

namespace {

bool copyContents(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, static_cast<size_t>(got)))
            return false;
    }
}

} // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FileHandle::reset()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

FileHandle createBeside(const std::string& destination, mode_t mode, std::string& temporary)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        temporary = destination + ".";
        for (int i = 0; i < 8; ++i)
            temporary += letters[random() % (sizeof letters - 1)];
        FileHandle file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.isOpen() || errno != EEXIST)
            return file;
    }
    return FileHandle();
}

bool copyFileOnce(const std::string& source, const std::string& destination, mode_t mode)
{
    FileHandle from(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!from.isOpen() || fstat(from.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::string temporary;
    FileHandle to = createBeside(destination, mode, temporary);
    if (!to.isOpen())
        return false;
    bool copied = copyContents(from.get(), to.get());
    to.reset();
    if (copied && rename(temporary.c_str(), destination.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool copyFileWithRetries(JobContext& job, const std::string& source, const std::string& destination, mode_t mode)
{
    return withFileRetries(job, source, destination, [&] { return copyFileOnce(source, destination, mode); });
}

FileHandle openWithRetries(JobContext& job, const std::string& path, int flags, unsigned mode)
{
    FileHandle handle;
    withFileRetries(job, path, path, [&] {
        handle = FileHandle(open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode)));
        return handle.isOpen();
    });
    return handle;
}

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes)
{
    FileHandle in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (!in.isOpen() || fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<uint64_t>(info.st_size) > maxBytes)
        return std::nullopt;
    std::string text;
    char buffer[1 << 14];
    for (;;) {
        ssize_t got = read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        if (text.size() + static_cast<size_t>(got) > maxBytes)
            return std::nullopt;
        text.append(buffer, static_cast<size_t>(got));
    }
}

std::optional<uint64_t> regularFileSize(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(info.st_size);
}

bool isPlainFile(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void removeFile(const std::string& path)
{
    if (!path.empty())
        unlink(path.c_str());
}

void removeFolder(const std::string& path)
{
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

} // namespace lumiproc

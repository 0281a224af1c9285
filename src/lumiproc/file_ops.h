#pragma once
// File steps of a job. Copies and opens follow the job's retry schedule: up
// to 11 tries while retryFiles is set, and once one of them has failed for
// good every later file step of the job makes a single try.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace lumiproc {

struct JobContext;

// Owns a POSIX descriptor.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset();

private:
    int m_fd = -1;
};

// Runs attempt on the job's schedule: up to 11 tries while retryFiles is set,
// 31 * k ms after the k-th failure, 10 s more after the 9th when either path
// lies on a network share. Clears retryFiles when every try failed.
bool withFileRetries(JobContext& job, const std::string& first, const std::string& second,
                     const std::function<bool()>& attempt);

// Copies over destination through a temporary file beside it and a rename,
// so a failed copy never leaves a half-written destination. The copy gets
// mode as masked by the umask, as any new file does.
bool copyFileWithRetries(JobContext& job, const std::string& source, const std::string& destination, mode_t mode);
// open(2) with the retry schedule; flags always gain O_CLOEXEC.
FileHandle openWithRetries(JobContext& job, const std::string& path, int flags, unsigned mode = 0644);

bool copyFileOnce(const std::string& source, const std::string& destination, mode_t mode);
// Creates a new file of a fresh name beside destination (never through a
// link), with mode masked by the umask; temporary receives its path.
FileHandle createBeside(const std::string& destination, mode_t mode, std::string& temporary);
bool writeAll(int fd, const void* data, std::size_t size);
// Reads a whole file of at most maxBytes, never through a symbolic link;
// empty when missing or larger.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);
std::optional<uint64_t> regularFileSize(const std::string& path);
// A regular file in its own right, not a link to one.
bool isPlainFile(const std::string& path);
void removeFile(const std::string& path);
// Removes a folder and what it holds; links inside are removed, not followed.
void removeFolder(const std::string& path);

} // namespace lumiproc

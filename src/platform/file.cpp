#include "file.h"

#include "file_name.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFileException::CFileException(Cause cause, QString path, QString systemText)
    : m_cause(cause), m_path(std::move(path)), m_systemText(std::move(systemText))
{
}

CFileException CFileException::fromErrno(int error, const QString& path, Cause fallback)
{
    Cause cause = fallback;
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        cause = accessDenied;
        break;
    case ENOENT:
    case ENOTDIR:
        cause = fileNotFound;
        break;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        cause = diskFull;
        break;
    default:
        break;
    }
    return CFileException(cause, path, QString::fromLocal8Bit(std::strerror(error)));
}

void CFileException::raise(int error, const QString& path, Cause fallback)
{
    throw fromErrno(error, path, fallback);
}

QString CFileException::message() const
{
    if (m_systemText.isEmpty())
        return QStringLiteral("An error occurred while accessing \"%1\".").arg(m_path);
    return QStringLiteral("An error occurred while accessing \"%1\": %2.").arg(m_path, m_systemText);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

CFile::CFile() = default;

CFile::CFile(const QString& path, unsigned flags)
{
    CFileException error(CFileException::generic, path, {});
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFile::Open(const QString& path, unsigned flags, CFileException* error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path = path;
    int mode = O_RDONLY;
    if (flags & modeReadWrite)
        mode = O_RDWR;
    else if (flags & modeWrite)
        mode = O_WRONLY;
    if (mode != O_RDONLY) {
        if (flags & modeCreate)
            mode |= O_CREAT;
        if (!(flags & modeNoTruncate))
            mode |= O_TRUNC;
    }
    // The name's own bytes (QFile would re-encode a name that is not UTF-8
    // into another one); a read never waits for a FIFO's writer.
    const int waitless = mode == O_RDONLY ? O_NONBLOCK : 0;
    int fd = -1;
    do
        fd = ::open(encodeFileName(path).constData(), mode | waitless | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0 && waitless)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A folder opens for reading, but it is no file to read.
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0) {
        if (error)
            *error = CFileException::fromErrno(errno, path);
        return false;
    }
    m_fd = fd;
    return true;
}

void CFile::Attach(int descriptor, const QString& path)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = descriptor;
    m_path = path;
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    // Linux releases the descriptor even when close reports an error, so
    // it is never retried.
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::raise(errno, m_path, CFileException::diskFull);
}

CFile::Kind CFile::kind() const
{
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0 || S_ISREG(status.st_mode))
        return Kind::regular;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return Kind::pipe;
    return Kind::device;
}

void CFile::throwError(CFileException::Cause fallback) const
{
    if (m_fd < 0)
        throw CFileException(fallback, m_path, QStringLiteral("File not open"));
    CFileException::raise(errno, m_path, fallback);
}

uint32_t CFile::Read(void* buffer, uint32_t count)
{
    if (m_fd < 0)
        throwError(CFileException::generic);
    char* p = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, p + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwError(CFileException::generic);
        if (got == 0)
            break;
        done += uint32_t(got);
    }
    return done;
}

void CFile::Write(const void* buffer, uint32_t count)
{
    if (m_fd < 0)
        throwError(CFileException::generic);
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t put = ::write(m_fd, p, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throwError(CFileException::diskFull);
        if (put == 0)
            CFileException::raise(ENOSPC, m_path);
        p += put;
        count -= uint32_t(put);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    if (m_fd < 0)
        throwError(CFileException::badSeek);
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    // A negative result is refused here rather than left to the system,
    // which allows positions far past the end.
    if (from == begin && offset < 0)
        CFileException::raise(EINVAL, m_path, CFileException::badSeek);
    const off_t at = ::lseek(m_fd, off_t(offset), whence);
    if (at < 0)
        throwError(CFileException::badSeek);
    return uint64_t(at);
}

uint64_t CFile::GetLength() const
{
    if (m_fd < 0)
        throwError(CFileException::generic);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        throwError(CFileException::generic);
    return uint64_t(info.st_size);
}

uint64_t CFile::GetPosition() const
{
    if (m_fd < 0)
        throwError(CFileException::generic);
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        throwError(CFileException::generic);
    return uint64_t(at);
}

void CFile::Flush()
{
}

QString CFile::GetFileName() const
{
    return fileNameOf(m_path);
}

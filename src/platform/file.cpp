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

static CFileException::Cause causeOf(QFileDevice::FileError error, CFileException::Cause fallback)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return CFileException::accessDenied;
    case QFileDevice::ResizeError:
        return CFileException::diskFull;
    case QFileDevice::PositionError:
        return CFileException::badSeek;
    default:
        return fallback;
    }
}

static CFileException::Cause causeOfErrno(int code)
{
    if (code == ENOENT || code == ENOTDIR)
        return CFileException::fileNotFound;
    return code == EACCES ? CFileException::accessDenied : CFileException::generic;
}

// Reading opens the name's own bytes (QFile would re-encode a name that is
// not UTF-8 into another one) and never waits for a FIFO's writer.
static std::unique_ptr<QFile> openForReading(const QString& path, CFileException* error)
{
    int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = CFileException(causeOfErrno(code), path, QString::fromLocal8Bit(std::strerror(code)));
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::generic, path, file->errorString());
        return nullptr;
    }
    return file;
}

CFile::CFile() = default;

CFile::CFile(const QString& path, unsigned flags)
{
    CFileException error(CFileException::generic, path, {});
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile() = default;

bool CFile::Open(const QString& path, unsigned flags, CFileException* error)
{
    Close();
    m_path = path;
    if (!(flags & (modeReadWrite | modeWrite))) {
        m_file = openForReading(path, error);
        return m_file != nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    QIODevice::OpenMode mode;
    if (flags & modeReadWrite)
        mode = QIODevice::ReadWrite;
    else if (flags & modeWrite)
        mode = QIODevice::WriteOnly;
    else
        mode = QIODevice::ReadOnly;
    if (mode != QIODevice::ReadOnly && !(flags & modeCreate) && !file->exists()) {
        if (error)
            *error = CFileException(CFileException::fileNotFound, path, QStringLiteral("No such file or directory"));
        return false;
    }
    if (mode != QIODevice::ReadOnly) {
        if (!(flags & modeNoTruncate))
            mode |= QIODevice::Truncate;
        else if (mode == QIODevice::WriteOnly)
            mode = QIODevice::ReadWrite; // QFile truncates a write-only open
    }
    if (!file->open(mode)) {
        if (error) {
            // A missing file in an existing folder we may not write to is a
            // permission problem, not a missing file.
            const bool folderExists = QFileInfo(QFileInfo(path).absolutePath()).isDir();
            const bool creating = mode != QIODevice::ReadOnly;
            auto cause = file->exists() || (creating && folderExists)
                             ? causeOf(file->error(), CFileException::accessDenied)
                             : CFileException::fileNotFound;
            *error = CFileException(cause, path, file->errorString());
        }
        return false;
    }
    m_file = std::move(file);
    return true;
}

void CFile::Close()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
}

bool CFile::isOpen() const
{
    return m_file != nullptr;
}

CFile::Kind CFile::kind() const
{
    struct stat status {};
    if (!m_file || ::fstat(m_file->handle(), &status) != 0 || S_ISREG(status.st_mode))
        return Kind::regular;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return Kind::pipe;
    return Kind::device;
}

void CFile::throwError(CFileException::Cause fallback) const
{
    if (!m_file)
        throw CFileException(fallback, m_path, QStringLiteral("File not open"));
    throw CFileException(causeOf(m_file->error(), fallback), m_path, m_file->errorString());
}

uint32_t CFile::Read(void* buffer, uint32_t count)
{
    if (!m_file)
        throwError(CFileException::generic);
    qint64 got = m_file->read(static_cast<char*>(buffer), count);
    if (got < 0)
        throwError(CFileException::generic);
    return static_cast<uint32_t>(got);
}

void CFile::Write(const void* buffer, uint32_t count)
{
    if (!m_file)
        throwError(CFileException::generic);
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        qint64 put = m_file->write(p, count);
        if (put <= 0)
            throwError(CFileException::diskFull);
        p += put;
        count -= static_cast<uint32_t>(put);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    if (!m_file)
        throwError(CFileException::badSeek);
    int64_t base = from == begin ? 0 : from == current ? m_file->pos() : m_file->size();
    int64_t target = base + offset;
    if (target < 0 || !m_file->seek(target))
        throwError(CFileException::badSeek);
    return static_cast<uint64_t>(target);
}

uint64_t CFile::GetLength() const
{
    if (!m_file)
        throwError(CFileException::generic);
    return static_cast<uint64_t>(m_file->size());
}

uint64_t CFile::GetPosition() const
{
    if (!m_file)
        throwError(CFileException::generic);
    return static_cast<uint64_t>(m_file->pos());
}

void CFile::Flush()
{
    if (m_file && !m_file->flush())
        throwError(CFileException::diskFull);
}

QString CFile::GetFileName() const
{
    return fileNameOf(m_path);
}

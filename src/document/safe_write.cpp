#include "safe_write.h"

#include "platform/file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

CFileException::Cause causeOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return CFileException::accessDenied;
    case ENOENT:
    case ENOTDIR:
        return CFileException::fileNotFound;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return CFileException::diskFull;
    default:
        return CFileException::generic;
    }
}

[[noreturn]] void raise(const QString& target, int error)
{
    throw CFileException(causeOf(error), target, systemText(error));
}

// The file a path names, with a symbolic link followed (also a dangling one,
// whose target is then created).
QString resolvedTarget(const QString& target)
{
    const QFileInfo info(target);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// Deletes the temporary file unless it was handed on.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& folder, const QString& target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = QStringLiteral("%1/gen%2.tmp")
                                     .arg(folder)
                                     .arg(QRandomGenerator::global()->bounded(0x1000000u), 6, 16, QLatin1Char('0'));
            // 0666 less the umask: the permissions a new file normally gets.
            const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                m_path = name;
                return;
            }
            if (errno != EEXIST)
                raise(target, errno);
        }
        raise(target, EEXIST);
    }
    ~TemporaryFile()
    {
        if (!m_path.isEmpty())
            ::unlink(encoded().constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const QString& path() const { return m_path; }
    QByteArray encoded() const { return QFile::encodeName(m_path); }
    QString release() { return std::exchange(m_path, QString()); }

private:
    QString m_path;
};

// The writer has closed the file; its data must be on the disk before the
// rename makes it the only copy.
void syncToDisk(const TemporaryFile& file, const QString& target)
{
    const int fd = ::open(file.encoded().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raise(target, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        raise(target, error);
}

void takeOverAttributes(const TemporaryFile& file, const QByteArray& replaced)
{
    struct stat old {};
    if (::stat(replaced.constData(), &old) != 0 || !S_ISREG(old.st_mode))
        return;
    // The owner first: changing it may clear the set-id bits chmod restores.
    // Either may be refused to an ordinary user; the data is what counts.
    [[maybe_unused]] const int owned = ::chown(file.encoded().constData(), old.st_uid, old.st_gid);
    ::chmod(file.encoded().constData(), old.st_mode & 07777);
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

QString writeThroughTemporary(const QString& target, const std::function<void(const QString&)>& write,
                              FailedReplace onFailedReplace)
{
    const QString real = resolvedTarget(target);
    const QString folder = QFileInfo(real).absolutePath();
    TemporaryFile temporary(folder, target);
    try {
        write(temporary.path());
    } catch (const CFileException& error) {
        // The user knows the file by the name they saved it under.
        throw CFileException(error.cause(), target, error.systemText());
    }
    syncToDisk(temporary, target);
    const QByteArray replaced = QFile::encodeName(real);
    takeOverAttributes(temporary, replaced);
    if (::rename(temporary.encoded().constData(), replaced.constData()) == 0) {
        temporary.release();
        syncFolder(folder);
        return target;
    }
    const int error = errno;
    if (onFailedReplace == FailedReplace::keepTemporary)
        return temporary.release();
    raise(target, error);
}

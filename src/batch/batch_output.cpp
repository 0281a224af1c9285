#include "batch_output.h"

#include "platform/file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
[[noreturn]] void raise(const QString& target, int error)
{
    CFileException::Cause cause = CFileException::generic;
    if (error == EACCES || error == EPERM || error == EROFS)
        cause = CFileException::accessDenied;
    else if (error == ENOENT || error == ENOTDIR)
        cause = CFileException::fileNotFound;
    else if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        cause = CFileException::diskFull;
    throw CFileException(cause, target, QString::fromLocal8Bit(std::strerror(error)));
}

// The file a target names, with a symbolic link followed.
QByteArray resolvedTarget(const QString& target)
{
    const QFileInfo info(target);
    return QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());
}

QByteArray folderOf(const QByteArray& file)
{
    return file.left(file.lastIndexOf('/'));
}

// Replacing by rename would get round a file's write protection.
void refuseProtected(const QString& target, const QByteArray& real)
{
    if (::access(real.constData(), F_OK) == 0 && ::access(real.constData(), W_OK) != 0)
        raise(target, errno);
}

// Gives the replaced file's permissions to its successor, then renames.
void replaceWith(const QByteArray& file, const QByteArray& real, const QString& target)
{
    struct stat old {};
    if (::stat(real.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(file.constData(), old.st_mode & 07777);
    if (::rename(file.constData(), real.constData()) != 0)
        raise(target, errno);
}

// Writes everything and closes the descriptor; returns 0 or the error.
int writeAndClose(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put > 0) {
            data += put;
            left -= size_t(put);
        } else if (put < 0 && errno != EINTR) {
            error = errno;
        } else if (put == 0) {
            error = EIO;
        }
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// A new file beside the target, made by this program alone (0666 less the
// umask, as any new file); deleted unless it took the target's place.
class FileBeside {
public:
    FileBeside(const QByteArray& folder, const QString& target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = folder + "/.tracora-" +
                                    QByteArray::number(QRandomGenerator::global()->bounded(0x1000000u), 16) + ".tmp";
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_path = name;
                return;
            }
            if (errno != EEXIST)
                raise(target, errno);
        }
        raise(target, EEXIST);
    }
    ~FileBeside()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    void write(const QByteArray& bytes, const QString& target)
    {
        const int error = writeAndClose(std::exchange(m_fd, -1), bytes);
        if (error != 0)
            raise(target, error);
    }
    void replace(const QByteArray& real, const QString& target)
    {
        replaceWith(m_path, real, target);
        m_path.clear();
    }

private:
    QByteArray m_path;
    int m_fd = -1;
};

// A private folder beside the target for a writer that opens its file by
// name: it creates the file afresh there, where nothing else can be using
// that name. (Reserving a name first and letting the writer truncate it
// would make ext4 force the data to the disk when the file is closed.)
class FolderBeside {
public:
    FolderBeside(const QByteArray& folder, const QString& target)
    {
        QByteArray pattern = folder + "/.tracora-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            raise(target, errno);
        m_folder = pattern;
        m_file = m_folder + "/output";
    }
    ~FolderBeside()
    {
        if (!m_replaced)
            ::unlink(m_file.constData());
        ::rmdir(m_folder.constData());
    }
    FolderBeside(const FolderBeside&) = delete;
    FolderBeside& operator=(const FolderBeside&) = delete;

    QString path() const { return QFile::decodeName(m_file); }
    void replace(const QByteArray& real, const QString& target)
    {
        replaceWith(m_file, real, target);
        m_replaced = true;
    }

private:
    QByteArray m_folder;
    QByteArray m_file;
    bool m_replaced = false;
};
} // namespace

void writeBatchOutput(const QString& target, const std::function<void(const QString&)>& write)
{
    const QByteArray real = resolvedTarget(target);
    refuseProtected(target, real);
    FolderBeside pending(folderOf(real), target);
    try {
        write(pending.path());
    } catch (const CFileException& error) {
        // The user knows the file by the target's name.
        throw CFileException(error.cause(), target, error.systemText());
    }
    pending.replace(real, target);
}

void writeBatchOutput(const QString& target, const QByteArray& bytes)
{
    const QByteArray real = resolvedTarget(target);
    refuseProtected(target, real);
    // Where no file is yet there is nothing to protect: the new one is made
    // in place (by this program alone) and removed again if writing fails.
    const int fd = ::open(real.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (const int error = writeAndClose(fd, bytes); error != 0) {
            ::unlink(real.constData());
            raise(target, error);
        }
        return;
    }
    if (errno != EEXIST)
        raise(target, errno);
    FileBeside pending(folderOf(real), target);
    pending.write(bytes, target);
    pending.replace(real, target);
}

#include "batch_output.h"

#include "export/sequence_writer.h"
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

// The temporary file beside the target; deleted unless it took the target's place.
class PendingOutput {
public:
    PendingOutput(const QString& folder, const QString& target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = QStringLiteral("%1/.tracora-%2.tmp")
                                     .arg(folder)
                                     .arg(QRandomGenerator::global()->bounded(0x1000000u), 6, 16, QLatin1Char('0'));
            // 0666 less the umask, as any new file gets.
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
    ~PendingOutput()
    {
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
    }
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    const QString& path() const { return m_path; }
    void replace(const QString& target, const QString& real)
    {
        const QByteArray encoded = QFile::encodeName(m_path);
        const QByteArray replaced = QFile::encodeName(real);
        struct stat old {};
        if (::stat(replaced.constData(), &old) == 0 && S_ISREG(old.st_mode))
            ::chmod(encoded.constData(), old.st_mode & 07777);
        if (::rename(encoded.constData(), replaced.constData()) != 0)
            raise(target, errno);
        m_path.clear();
    }

private:
    QString m_path;
};

QString resolvedTarget(const QString& target)
{
    const QFileInfo info(target);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// Replacing by rename would get round a file's write protection.
void refuseProtected(const QString& target, const QString& real)
{
    const QByteArray encoded = QFile::encodeName(real);
    if (::access(encoded.constData(), F_OK) == 0 && ::access(encoded.constData(), W_OK) != 0)
        raise(target, errno);
}
} // namespace

void writeBatchOutput(const QString& target, const std::function<void(const QString&)>& write)
{
    const QString real = resolvedTarget(target);
    refuseProtected(target, real);
    PendingOutput pending(QFileInfo(real).absolutePath(), target);
    try {
        write(pending.path());
    } catch (const CFileException& error) {
        // The user knows the file by the target's name.
        throw CFileException(error.cause(), target, error.systemText());
    }
    pending.replace(target, real);
}

void writeBatchOutput(const QString& target, const QByteArray& bytes)
{
    writeBatchOutput(target, [&](const QString& path) {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        writeBytes(file, bytes);
        file.Flush();
        file.Close();
    });
}

#include "safe_write.h"

#include "file_name.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Links followed before the chain counts as a loop, as the system does.
constexpr int kMaxLinks = 40;

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : file.left(slash);
}

// The file a path names once every symbolic link on the way is followed;
// a dangling link gives the path it points to, where the file is then made.
QByteArray fileBehindLinks(const QString& target)
{
    QByteArray path = encodeFileName(QFileInfo(target).absoluteFilePath());
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (length < 0)
            CFileException::raise(errno, target);
        link.truncate(length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    CFileException::raise(ELOOP, target);
}

// The mode a new file gets by default: 0666 less the umask, read without
// changing it (setting it to learn it would race with other threads).
mode_t usualNewFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(0666 & ~mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

QByteArray temporaryName(const QByteArray& folder)
{
    return folder + "/gen" + QByteArray::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, '0') +
           ".tmp";
}

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The error a write to this existing plain file would meet, or 0: no write
// permission for its owner (whoever runs the program, as a read-only
// attribute would be), or one the system refuses.
int protectionError(const QByteArray& name)
{
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    if (!(info.st_mode & S_IWUSR))
        return EACCES;
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0)
        return 0;
    const int error = errno;
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY ? error : 0;
}
} // namespace

bool isWriteProtected(const QString& path)
{
    return protectionError(encodeFileName(path)) != 0;
}

bool makeFolders(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    const QString absolute = folder.absoluteFilePath();
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !makeFolders(parent))
        return false;
    return ::mkdir(encodeFileName(absolute).constData(), 0700) == 0 || QFileInfo(absolute).isDir();
}

CFileReplacement::CFileReplacement(const QString& target, ReplaceOptions options)
    : m_target(target), m_options(options), m_real(fileBehindLinks(target)), m_folder(folderOf(m_real))
{
    // Renaming over a protected file would get round its protection.
    if (const int error = protectionError(m_real))
        CFileException::raise(error, target);
    struct stat info {};
    if (::stat(m_real.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        // Renaming over a device or a pipe would replace it, not write to it.
        const int fd = ::open(m_real.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            CFileException::raise(errno, target);
        m_direct = true;
        m_file.Attach(fd, target);
        return;
    }
    // Unnamed until complete, so that nothing is left if the program dies;
    // for the owner only while it is written, whatever it becomes.
    int fd = ::open(m_folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a new name beside the target.
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const QByteArray name = temporaryName(m_folder);
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0)
                m_temporary = name;
            else if (errno != EEXIST)
                break;
        }
    }
    if (fd < 0)
        CFileException::raise(errno, target);
    m_file.Attach(fd, target);
}

CFileReplacement::~CFileReplacement()
{
    discard();
}

void CFileReplacement::discard()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

QString CFileReplacement::nameTemporary()
{
    if (!m_temporary.isEmpty())
        return decodeFileName(m_temporary);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.handle());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(m_folder);
        int result = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) // no /proc: the call that needs privilege
            result = ::linkat(m_file.handle(), "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
        if (result == 0) {
            m_temporary = name;
            return decodeFileName(name);
        }
        if (errno != EEXIST)
            CFileException::raise(errno, m_target);
    }
    CFileException::raise(EEXIST, m_target);
}

QString CFileReplacement::commit()
{
    if (m_direct) {
        m_done = true;
        m_file.Close();
        return m_target;
    }
    const int fd = m_file.handle();
    if (m_options.syncToDisk && ::fsync(fd) != 0)
        CFileException::raise(errno, m_target, CFileException::diskFull);
    // The owner first: changing it may clear set-id bits the mode restores.
    // An ordinary user may not give a file away; the data is what counts.
    struct stat old {};
    const bool replacing = ::stat(m_real.constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing)
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    const mode_t mode = m_options.mode ? mode_t(*m_options.mode) : replacing ? old.st_mode & 07777 : usualNewFileMode();
    ::fchmod(fd, mode);
    const QString temporary = nameTemporary();
    // The name is the only thing still taken on trust; it must still be
    // this file (in a folder others may write to, a name can be swapped).
    struct stat mine {};
    struct stat named {};
    if (::fstat(fd, &mine) != 0 || ::lstat(m_temporary.constData(), &named) != 0 || mine.st_dev != named.st_dev ||
        mine.st_ino != named.st_ino)
        CFileException::raise(EEXIST, m_target);
    m_file.Close();
    if (::rename(m_temporary.constData(), m_real.constData()) != 0) {
        const int error = errno;
        if (!m_options.keepIfNotReplaced)
            CFileException::raise(error, m_target);
        m_done = true;
        return temporary;
    }
    m_done = true;
    if (m_options.syncToDisk)
        syncFolder(m_folder);
    return m_target;
}

QString replaceFile(const QString& target, const std::function<void(CFile&)>& write, ReplaceOptions options)
{
    CFileReplacement replacement(target, options);
    write(replacement.file());
    return replacement.commit();
}

void replaceFile(const QString& target, const QByteArray& bytes, ReplaceOptions options)
{
    replaceFile(
        target,
        [&bytes](CFile& file) {
            constexpr qsizetype piece = qsizetype(1) << 30;
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                file.Write(bytes.constData() + at, uint32_t(std::min(piece, bytes.size() - at)));
        },
        options);
}

bool appendToFile(const QString& target, const std::function<void(CFile&)>& write)
{
    const QByteArray name = encodeFileName(target);
    if (const int error = protectionError(name))
        CFileException::raise(error, target);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd < 0)
        CFileException::raise(errno, target);
    CFile file;
    file.Attach(fd, target);
    struct stat info {};
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    try {
        file.Seek(0, CFile::end);
        write(file);
        // Some file systems report a failed write only here.
        if (plain && ::fsync(fd) != 0)
            file.throwError(CFileException::diskFull);
    } catch (...) {
        // Through the descriptor: the name may point elsewhere by now.
        if (plain)
            [[maybe_unused]] const int cut = ::ftruncate(fd, info.st_size);
        throw;
    }
    file.Close();
    return true;
}

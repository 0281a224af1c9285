#include "whole_file.h"

#include "platform/file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {
CFileException::Cause openFailureCause(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? CFileException::accessDenied
                                                             : CFileException::fileNotFound;
}
} // namespace

void saveWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CFileException(openFailureCause(path), path, file.errorString());
    // Flush before committing: some Qt versions commit a file whose buffered
    // tail could not be written.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw CFileException(CFileException::diskFull, path, reason);
    }
    if (!file.commit())
        throw CFileException(CFileException::generic, path, file.errorString());
}

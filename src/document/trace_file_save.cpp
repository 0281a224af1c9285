// Saving: a plain Save through a temporary file that replaces the target,
// Save As through the save dialog. Either way a write that fails leaves any
// existing file exactly as it was.

#include "trace_file.h"

#include "safe_write.h"
#include "save_dialog.h"

#include "formats/abif_writer.h"
#include "formats/scf_writer.h"
#include "platform/exception.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A target that exists and may not be written: a read-only file (no write
// permission for its owner, whoever runs the program, as a read-only
// attribute would be) or one the system refuses to open for writing.
bool writingDenied(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false; // missing, or no plain file: nothing to protect, and opening a pipe could block
    if (!(info.permissions() & QFileDevice::WriteOwner))
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

void reportFileError(const CException& error)
{
    uiServices().messageBox(error.message(), MessageIcon::warning);
}
} // namespace

QString CTraceFile::writeTrace(const QString& target, int32_t type, bool keepTemporaryOnFailedReplace)
{
    const QString documentPath = GetPathName();
    const TraceRecord& record = m_record;
    return writeThroughTemporary(
        target,
        [&](const QString& file) {
            if (type == kSaveScf)
                writeScf(file, record, documentPath);
            else
                writeAbif(file, record);
        },
        keepTemporaryOnFailedReplace ? FailedReplace::keepTemporary : FailedReplace::raise);
}

bool CTraceFile::DoSave(const QString& path, bool replace)
{
    if (!path.isEmpty() && !writingDenied(path)) {
        // Should the finished file not take the target's place, the document
        // carries on under the temporary file's name: nothing written is lost.
        const QString written = writeTrace(path, m_record.saveType, true);
        MarkSaved();
        if (written != path)
            SetPathName(written);
        return true;
    }

    CSaveDialog dialog(path.isEmpty() ? GetPathName() : path, settings::saveType);
    const std::optional<TraceSaveChoice> choice = dialog.DoModal();
    if (!choice)
        return false;
    m_record.saveType = choice->type;
    settings::saveType = choice->type;
    // Renaming over a file would get round its protection.
    if (writingDenied(choice->path))
        throw CFileException(CFileException::accessDenied, choice->path, QString::fromLocal8Bit(std::strerror(EACCES)));
    // Also through a temporary file, so an existing file the user chose to
    // overwrite survives a failed write.
    writeTrace(choice->path, choice->type, false);
    MarkSaved();
    if (replace)
        SetPathName(choice->path);
    return true;
}

bool CTraceFile::OnFileSave()
{
    try {
        return DoSave(GetPathName());
    } catch (const CException& error) {
        reportFileError(error);
    }
    return false;
}

bool CTraceFile::OnFileSaveAs()
{
    try {
        return DoSave(QString());
    } catch (const CException& error) {
        reportFileError(error);
    }
    return false;
}

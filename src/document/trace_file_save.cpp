// Saving: a plain Save through a temporary file that replaces the target,
// Save As through the save dialog. Either way a write that fails leaves any
// existing file exactly as it was.

#include "trace_file.h"

#include "save_dialog.h"

#include "formats/abif_writer.h"
#include "formats/scf_writer.h"
#include "platform/exception.h"
#include "platform/file.h"
#include "platform/safe_write.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

namespace {
void reportFileError(const CException& error)
{
    uiServices().messageBox(error.message(), MessageIcon::warning);
}
} // namespace

QString CTraceFile::writeTrace(const QString& target, int32_t type, bool keepTemporaryOnFailedReplace)
{
    const QString documentPath = GetPathName();
    const TraceRecord& record = m_record;
    ReplaceOptions options;
    options.keepIfNotReplaced = keepTemporaryOnFailedReplace;
    return replaceFile(
        target,
        [&](CFile& file) {
            if (type == kSaveScf)
                writeScf(file, record, documentPath);
            else
                writeAbif(file, record);
        },
        options);
}

bool CTraceFile::DoSave(const QString& path, bool replace)
{
    if (!path.isEmpty() && !isWriteProtected(path)) {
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
    // Also through a new file beside the target, so an existing file the
    // user chose to overwrite survives a failed write (and keeps its
    // protection: a write-protected one is refused).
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

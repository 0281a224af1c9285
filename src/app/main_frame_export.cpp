// The window's export commands: the document has no dialogs of its own, so
// its window runs them for it.

#include "main_frame.h"

#include "export_seq_dlg.h"
#include "raw_export_dlg.h"

#include "document/trace_file.h"
#include "platform/command_ids.h"

void CMainFrame::OnExportCommand(int id)
{
    if (m_document->IsEmpty())
        return;
    if (id == ID_FILE_EXPORT)
        runExportCommand(m_document->record(), m_document->GetPathName(), this);
    else
        runTraceDataExportCommand(m_document->record(), m_document->GetPathName(), this);
}

void CMainFrame::OnUpdateExportCommand(CCmdUI& ui)
{
    ui.Enable(!m_document->IsEmpty());
}

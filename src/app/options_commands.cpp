// The Options commands that open the settings dialogs.
#include "defaults_dlg.h"
#include "main_frame.h"
#include "tracora_app.h"
#include "vector_seq_dlg.h"

// Settings belongs to the document, but its dialog needs a window: the
// window runs it for its document.
void CMainFrame::OnSettings()
{
    runDefaultsDialog(m_document.get(), this);
}

void CTracoraApp::OnVectorSequences()
{
    runVectorSeqDialog(CMainFrame::current());
}

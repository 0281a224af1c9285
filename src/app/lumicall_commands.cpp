// The Options menu's Lumicall entries: both dialogs work on the settings
// the program keeps and saves at exit.
#include "main_frame.h"
#include "tracora_app.h"

#include "enhance/lumicall_adv_opt_dlg.h"
#include "enhance/lumicall_opt_dlg.h"

void CTracoraApp::OnLumicallSettings()
{
    runLumicallOptDlg(CMainFrame::current());
}

void CTracoraApp::OnLumicallAdvanced()
{
    runLumicallAdvOptDlg(CMainFrame::current());
}

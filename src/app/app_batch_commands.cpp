// The batch commands of the application: each runs its dialog over the
// current window and then its batch.

#include "tracora_app.h"

#include "batch_convert_dlg.h"
#include "batch_export_dlg.h"
#include "main_frame.h"
#include "raw_export_dlg.h"

#include "platform/command_ids.h"

void CTracoraApp::OnBatch(int id)
{
    QWidget* parent = CMainFrame::current();
    switch (id) {
    case ID_FILE_BATCH_CONVERSION:
        runBatchConversionCommand(parent);
        break;
    case ID_FILE_BATCH_EXPORT:
        runBatchExportCommand(parent);
        break;
    case ID_FILE_BATCH_TRACE_DATA:
        runBatchTraceDataCommand(parent);
        break;
    default:
        break;
    }
}

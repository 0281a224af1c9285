#include "batch_print.h"

#include "batch_print_dlg.h"
#include "main_frame.h"
#include "tracora_app.h"

#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"

#include <QApplication>
#include <QPointer>

namespace {
// A PDF destination gets one file per printout while the batch runs.
class OneFilePerDocument {
public:
    explicit OneFilePerDocument(PrintSetupRecord& record) : m_record(record) { record.setOneFilePerDocument(true); }
    ~OneFilePerDocument() { m_record.setOneFilePerDocument(false); }
    OneFilePerDocument(const OneFilePerDocument&) = delete;
    OneFilePerDocument& operator=(const OneFilePerDocument&) = delete;

private:
    PrintSetupRecord& m_record;
};

// The batch's window with the file in it, or null when the file did not
// open (the document said why).
CMainFrame* openInBatchWindow(CTracoraApp& app, QPointer<CMainFrame>& window, const QString& path)
{
    if (!window) {
        window = app.OpenDocumentWindow(path, false, true, nullptr);
        return window;
    }
    return app.openInWindow(*window, path, false) ? window.data() : nullptr;
}

void printOne(CMainFrame& window, bool reverseComplement)
{
    CTraceFile& document = window.document();
    if (reverseComplement && !document.record().reversed)
        window.commands().run(ID_EDIT_REVERSE_COMPLEMENT);
    window.commands().run(ID_FILE_PRINT_DIRECT);
    document.SetModifiedFlag(false);
}
} // namespace

void printBatch(CTracoraApp& app, const QStringList& paths, bool reverseComplement)
{
    const QPointer<CMainFrame> remembered = CMainFrame::current();
    const OneFilePerDocument perDocument(app.printSetup());
    QPointer<CMainFrame> window;
    for (const QString& path : paths) {
        CMainFrame* opened = openInBatchWindow(app, window, path);
        if (!opened || opened->document().IsEmpty())
            continue;
        // The window paints itself before the printer takes over.
        QApplication::processEvents();
        if (!window)
            break; // closed meanwhile
        printOne(*window, reverseComplement);
    }
    if (window) {
        window->document().SetModifiedFlag(false);
        delete window.data();
    }
    if (remembered) {
        remembered->raise();
        remembered->activateWindow();
    }
}

void CTracoraApp::OnBatchPrint()
{
    CBatchPrintDlg dialog(CMainFrame::current());
    const std::optional<BatchPrintChoice> choice = dialog.exec();
    if (!choice)
        return;
    settings::openType = choice->filter;
    printBatch(*this, choice->paths, choice->reverseComplement);
}

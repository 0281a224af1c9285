// Printing the view's document: the print dialog with the program's options,
// printing without a dialog, and the print preview. All of them start from
// the printer and page the application keeps from Print Setup.
#include "trace_view.h"

#include "document/trace_file.h"
#include "print_job.h"
#include "print_options_tab.h"
#include "print_setup_record.h"
#include "printer_output.h"
#include "platform/ui_services.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

void CTraceView::setPrintPreviewHook(std::function<void(bool)> hook)
{
    m_previewHook = std::move(hook);
}

PrintJob CTraceView::printJob() const
{
    const CTraceFile* doc = document();
    const QString fileName = doc ? QFileInfo(doc->GetPathName()).fileName() : QString();
    return PrintJob{&record(), fileName, m_state, look(), printOptionsFromSettings()};
}

// Qt keeps no message of a failed print job, so the message names where
// the printout was going.
bool CTraceView::print(QPrinter& printer)
{
    if (printOnPrinter(printer, printJob()))
        return true;
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    uiServices().messageBox(QStringLiteral("Printing to %1 failed.").arg(target), MessageIcon::error,
                            MessageButtons::ok);
    return false;
}

// The page boxes offer the pages of the printout as the saved options
// measure it on this printer.
void CTraceView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    PrintSetupRecord* setup = applicationPrintSetup();
    if (setup)
        setup->applyTo(printer);
    QPrintDialog dialog(&printer, this);
    auto* options = new PrintOptionsTab;
    dialog.setOptionTabs({options});
    dialog.setMinMax(1, beginPrinting(printJob(), printer).pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return;
    options->storeSettings();
    // The printer chosen here stays the one for later printouts, as a
    // print dialog's choice does on this desktop.
    if (setup)
        setup->remember(printer);
    print(printer);
}

bool CTraceView::printDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    const PrintSetupRecord defaults;
    const PrintSetupRecord* setup = applicationPrintSetup();
    const QString path = document() ? document()->GetPathName() : QString();
    const QString error = (setup ? *setup : defaults).setUp(printer, path);
    if (!error.isEmpty()) {
        uiServices().messageBox(error, MessageIcon::error, MessageButtons::ok);
        return false;
    }
    return print(printer);
}

void CTraceView::OnFilePrintDirect()
{
    printDirect();
}

// The window lays itself out again when the preview ends.
void CTraceView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    if (const PrintSetupRecord* setup = applicationPrintSetup())
        setup->applyTo(printer);
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { printOnPrinter(*target, printJob()); });
    if (m_previewHook)
        m_previewHook(true);
    dialog.exec();
    if (m_previewHook)
        m_previewHook(false);
}

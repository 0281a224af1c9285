#include "print_setup_dlg.h"

#include "main_frame.h"
#include "tracora_app.h"

#include "view/print_options_tab.h"
#include "view/print_setup_record.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Qt's page of page ranges and copies: setting up prints nothing.
void hideCopiesPage(QPrintDialog& dialog)
{
    for (auto* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QLatin1String("copiesTab"))
                tabs->setTabVisible(i, false);
}
} // namespace

CTracePrintSetupDlg::CTracePrintSetupDlg(QPrinter& printer, PrintSetupRecord& record, QWidget* parent)
    : QPrintDialog(&printer, parent), m_printer(printer), m_record(record)
{
    setWindowTitle(QStringLiteral("Print Setup"));
    // Setting up prints nothing, so nothing asks which pages or how many.
    setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    m_options = new PrintOptionsTab(nullptr, PrintOptionsTab::Form::setup);
    setOptionTabs({m_options});
    hideCopiesPage(*this);
    // The dialog's accept button says "Print"; here it only confirms.
    if (auto* buttons = findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
}

void CTracePrintSetupDlg::done(int result)
{
    QPrintDialog::done(result);
    if (result != QDialog::Accepted)
        return;
    m_options->storeSettings();
    m_record.remember(m_printer);
}

void runPrintSetup(PrintSetupRecord& record, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    record.applyTo(printer);
    CTracePrintSetupDlg dialog(printer, record, parent);
    dialog.exec();
}

void CTracoraApp::OnPrintSetup()
{
    runPrintSetup(m_printSetup, CMainFrame::current());
}

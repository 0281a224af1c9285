#pragma once
// Print Setup: Qt's print dialog in a setup form (printer, its properties
// and page, no page range or copies) with the program's print options as an
// extra page. Accepting it writes the options into the settings and keeps
// the printer and page in the application's print-setup record.

#include <QPrintDialog>

class PrintOptionsTab;
class PrintSetupRecord;

class CTracePrintSetupDlg : public QPrintDialog {
public:
    // Opens on the printer given, which the caller has set up from the
    // record (the default printer while the record holds none).
    CTracePrintSetupDlg(QPrinter& printer, PrintSetupRecord& record, QWidget* parent = nullptr);

    // The options into the settings, the printer and page into the record.
    void done(int result) override;

private:
    QPrinter& m_printer;
    PrintSetupRecord& m_record;
    PrintOptionsTab* m_options = nullptr;
};

// Runs Print Setup on the record's printer.
void runPrintSetup(PrintSetupRecord& record, QWidget* parent);

#pragma once
// The printer and page the program prints on: what Print Setup (or the last
// accepted print dialog) chose, kept by the application for every later
// printout of the session: Print, the print verbs and Batch Print. While
// nothing was chosen a printout goes to the system's default printer.
//
// A destination is a printer Qt offers (QPrinterInfo) or, as Qt's own print
// dialog offers it, a PDF file: a name ending in ".pdf" is a file path.

#include <QPageLayout>
#include <QPrinter>
#include <QString>

class PrintSetupRecord {
public:
    // Sets a printer up as recorded; leaves it alone while nothing is recorded.
    // Printing one file per document, the PDF file of a printout is named
    // after its document (see pdfFileFor).
    void applyTo(QPrinter& printer, const QString& documentPath = {}) const;
    // Sets a printer up for a printout without a dialog: as recorded, or
    // for the default destination while nothing is recorded. Returns the
    // message when there is no such printer (the printer is left alone).
    QString setUp(QPrinter& printer, const QString& documentPath) const;
    // Keeps the printer, its file and page, as a dialog left them.
    void remember(const QPrinter& printer);
    // Chooses a destination by name with its default page. Returns the
    // message when no printer of that name exists (nothing is changed then).
    QString chooseDestination(const QString& destination);

    bool isChosen() const { return m_chosen; }
    // The printer's name or the PDF file; empty while nothing is chosen.
    QString destination() const;

    // A batch prints every document as a job of its own; going to a PDF
    // file, each job then gets a file of its own instead of replacing the
    // one before.
    void setOneFilePerDocument(bool on) { m_oneFilePerDocument = on; }

private:
    bool m_chosen = false;
    bool m_oneFilePerDocument = false;
    QString m_printerName;
    QString m_outputFile; // a PDF; empty for a printer
    QPageLayout m_page;
    QPrinter::ColorMode m_colorMode = QPrinter::Color;
    QPrinter::DuplexMode m_duplex = QPrinter::DuplexNone;
};

// True for a destination that names a PDF file rather than a printer.
bool isPdfDestination(const QString& destination);

// "out.pdf" for the document "/data/a.ab1" gives "out-a.ab1.pdf" beside
// "out.pdf": the document's full file name keeps a.ab1 and a.scf apart.
// A file named without ".pdf" ("out") gives "out-a.ab1.pdf" too.
QString pdfFileFor(const QString& pdfPath, const QString& documentPath);

// The destination a printout goes to without a choice, as lp and lpr find
// it: $LPDEST, then $PRINTER, then the system's default printer. Empty when
// there is none.
QString defaultPrintDestination();

// The messages of a destination that cannot be printed on.
QString noDefaultPrinterMessage();
QString unknownPrinterMessage(const QString& name);

// The application's record, installed by the application object (not
// owned); null while none is installed, when printouts go to the default
// printer.
PrintSetupRecord* applicationPrintSetup();
void setApplicationPrintSetup(PrintSetupRecord* record);

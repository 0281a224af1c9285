/*
 * Records the print destination, page, colour and duplex chosen in the session and sets QPrinter
 * objects up from that record. Choices come in through remember, after an accepted dialog, or
 * through chooseDestination, given a name. applyTo copies the record onto a printer. setUp
 * resolves the default destination on a copy, so the record stays unchosen and each later printout
 * looks the default up again. Free functions find the default, name per-document PDF files and
 * word the errors. One global pointer, not owned, shares the application's record.
 */
#include "print_setup_record.h"

#include <QFileInfo>
#include <QPrinterInfo>

namespace {
// Not owned; null until the application installs its record.
PrintSetupRecord* g_record = nullptr;
} // namespace

bool isPdfDestination(const QString& destination)
{
    // Case-insensitive, so "OUT.PDF" is a file too.
    return destination.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

QString pdfFileFor(const QString& pdfPath, const QString& documentPath)
{
    // The print dialog takes any file name; only ".pdf" is put back at the end.
    const QString stem = isPdfDestination(pdfPath) ? pdfPath.chopped(4) : pdfPath;
    // fileName drops the document's directory, keeping its name and extension.
    return stem + QLatin1Char('-') + QFileInfo(documentPath).fileName() + QStringLiteral(".pdf");
}

QString defaultPrintDestination()
{
    // LPDEST is tried first; a variable set to an empty value counts as unset.
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const QString named = qEnvironmentVariable(variable);
        if (!named.isEmpty())
            return named;
    }
    // Empty when the system names no default printer.
    return QPrinterInfo::defaultPrinterName();
}

QString noDefaultPrinterMessage()
{
    return QStringLiteral("There is no default printer. Choose a printer with Print Setup, or name one.");
}

QString unknownPrinterMessage(const QString& name)
{
    return QStringLiteral("There is no printer named \"%1\". Nothing was printed.").arg(name);
}

void PrintSetupRecord::applyTo(QPrinter& printer, const QString& documentPath) const
{
    // Unchosen, the printer keeps whatever it already has.
    if (!m_chosen)
        return;
    // An empty output file means the record names a printer.
    if (m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(m_printerName);
    } else {
        // Without a document path every job goes to the one recorded file.
        const bool ownFile = m_oneFilePerDocument && !documentPath.isEmpty();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ownFile ? pdfFileFor(m_outputFile, documentPath) : m_outputFile);
    }
    // The printer brings its own page; the recorded one goes on top.
    if (m_page.isValid())
        printer.setPageLayout(m_page);
    // Colour and duplex are always copied, whichever destination was chosen.
    printer.setColorMode(m_colorMode);
    printer.setDuplex(m_duplex);
}

QString PrintSetupRecord::setUp(QPrinter& printer, const QString& documentPath) const
{
    if (m_chosen) {
        applyTo(printer, documentPath);
        return {};
    }
    const QString destination = defaultPrintDestination();
    if (destination.isEmpty())
        return noDefaultPrinterMessage();
    // The copy takes the default, so the lookup is never recorded.
    PrintSetupRecord resolved = *this;
    const QString error = resolved.chooseDestination(destination);
    // On an error the printer is left as it was, and the message goes back to the caller.
    if (error.isEmpty())
        resolved.applyTo(printer, documentPath);
    return error;
}

void PrintSetupRecord::remember(const QPrinter& printer)
{
    m_chosen = true;
    // A PDF format without a file name is recorded as the printer's name.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    m_outputFile = toFile ? printer.outputFileName() : QString();
    m_printerName = toFile ? QString() : printer.printerName();
    m_page = printer.pageLayout();
    m_colorMode = printer.colorMode();
    m_duplex = printer.duplex();
}

QString PrintSetupRecord::chooseDestination(const QString& destination)
{
    if (isPdfDestination(destination)) {
        // An absolute path, so a later change of working directory does not move the file.
        m_outputFile = QFileInfo(destination).absoluteFilePath();
        m_printerName.clear();
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(destination);
        // QPrinterInfo gives a null info for a name it does not know; an empty name is refused as
        // well.
        if (destination.isEmpty() || info.isNull())
            return unknownPrinterMessage(destination);
        m_printerName = info.printerName();
        m_outputFile.clear();
    }
    // The destination's own page, until a dialog chooses another.
    m_page = QPageLayout();
    m_chosen = true;
    return {};
}

QString PrintSetupRecord::destination() const
{
    // A file, when recorded, wins over the printer name.
    return m_outputFile.isEmpty() ? m_printerName : m_outputFile;
}

PrintSetupRecord* applicationPrintSetup()
{
    return g_record;
}

void setApplicationPrintSetup(PrintSetupRecord* record)
{
    g_record = record;
}

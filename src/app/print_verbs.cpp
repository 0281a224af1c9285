#include "print_verbs.h"

#include "main_frame.h"
#include "tracora_app.h"

#include "document/trace_file.h"
#include "platform/ui_services.h"
#include "view/print_setup_record.h"
#include "view/trace_view.h"

namespace {
// Empty when the destination was chosen, else the message why not.
QString chooseDestination(PrintSetupRecord& record, const CommandLine& line)
{
    if (line.action == CommandAction::printTo) {
        if (line.printer.isEmpty())
            return QStringLiteral("No printer was named to print on.");
        return record.chooseDestination(line.printer);
    }
    const QString destination = defaultPrintDestination();
    if (destination.isEmpty())
        return noDefaultPrinterMessage();
    return record.chooseDestination(destination);
}
} // namespace

bool isPrintVerb(CommandAction action)
{
    return action == CommandAction::print || action == CommandAction::printTo;
}

int runPrintVerb(CTracoraApp& app, const CommandLine& line)
{
    if (line.files.isEmpty()) {
        uiServices().messageBox(QStringLiteral("No file was named to print."), MessageIcon::error);
        return 2;
    }
    const QString error = chooseDestination(app.printSetup(), line);
    if (!error.isEmpty()) {
        uiServices().messageBox(error, MessageIcon::error);
        return 1;
    }
    // The window stays hidden: it only carries the document to the printer.
    CMainFrame* frame = app.OpenDocumentWindow(line.files.first(), false, false, &line.options);
    if (!frame)
        return 1;
    const bool printed = !frame->document().IsEmpty() && frame->view()->printDirect();
    // Switches such as /r change the document; printing keeps nothing.
    frame->document().SetModifiedFlag(false);
    delete frame;
    return printed ? 0 : 1;
}

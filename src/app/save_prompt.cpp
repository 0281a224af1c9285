/*
 * Asks whether to save a modified document before it goes. The document is named by its path, else
 * its title, else "Untitled". Yes saves through OnFileSave, whose result decides.
 */
#include "save_prompt.h"

#include "document/trace_file.h"
#include "platform/ui_services.h"

#include <QFileInfo>

bool saveModified(CTraceFile& document)
{
    if (!document.IsModified())
        return true;
    QString name = document.GetPathName().isEmpty() ? document.GetTitle() : document.GetPathName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const MessageAnswer answer = uiServices().messageBox(QStringLiteral("Save changes to %1?").arg(name),
                                                         MessageIcon::warning, MessageButtons::yesNoCancel);
    if (answer == MessageAnswer::cancel)
        return false;
    if (answer == MessageAnswer::no)
        return true;
    // A false result from OnFileSave keeps the document from being closed or replaced.
    return document.OnFileSave();
}

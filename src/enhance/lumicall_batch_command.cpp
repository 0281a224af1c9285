/*
 * Runs the batch-enhance command and keeps track of the single batch window it may leave open. A
 * visible window is brought to the front instead of starting another batch. Otherwise the proxy
 * prompt comes first, then the file and folder selection, and then a new window replaces any
 * earlier one. The window is tracked in a QPointer, so lumicallBatchWindow and the exit guard see
 * null once the window has been deleted.
 */
#include "lumicall_batch_command.h"

#include "enhancement_settings.h"
#include "lumicall_batch_dlg.h"
#include "lumicall_select_dlg.h"
#include "proxy_prompt.h"

#include "platform/ui_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

QPointer<CLumicallBatchDlg>& batchWindow()
{
    // A QPointer clears itself when the window is destroyed, for example on aboutToQuit.
    static QPointer<CLumicallBatchDlg> window;
    return window;
}

// The folder of the most recently opened file, when it still exists.
QString recentFolder(const QString& recentFile)
{
    if (recentFile.isEmpty())
        return {};
    const QString folder = QFileInfo(recentFile).absolutePath();
    return QDir(folder).exists() ? folder : QString();
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
}

} // namespace

CLumicallBatchDlg* lumicallBatchWindow()
{
    return batchWindow();
}

CLumicallBatchDlg* openLumicallBatchWindow(const QStringList& files, const QString& outputDir)
{
    // Deleting null does nothing; deleting an old window first stops and joins its workers in that
    // window's destructor.
    delete batchWindow();
    auto* window = new CLumicallBatchDlg(files, outputDir);
    batchWindow() = window;
    // A parentless window: it goes with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { delete window; });
    window->show();
    return window;
}

void runLumicallBatchCommand(QWidget* parent, const QString& recentFile)
{
    // Only a visible window blocks; a window hidden by Close is replaced by the next batch.
    if (CLumicallBatchDlg* window = batchWindow(); window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return;
    }
    if (!runProxyPrompt(parent))
        return;
    LumicallSettings& settings = enhancementSettings().basic;
    const QString recent = recentFolder(recentFile);
    // The file dialog starts in the remembered lastDir, or in the recent file's folder when
    // nothing is remembered.
    CLumicallSelectDlg select(parent, settings.lastDir.isEmpty() ? recent : settings.lastDir, settings.outputDir,
                              recent);
    // Cancel or an empty selection leaves the stored folders untouched.
    if (select.exec() != QDialog::Accepted || select.selectedFiles().isEmpty())
        return;
    settings.outputDir = select.outputDir();
    // The folder of the first selected file becomes the next starting folder.
    settings.lastDir = QDir::cleanPath(folderOf(select.selectedFiles().first()));
    openLumicallBatchWindow(select.selectedFiles(), settings.outputDir);
}

bool lumicallBatchAllowsExit()
{
    CLumicallBatchDlg* window = batchWindow();
    // A missing, hidden or finished window never blocks exit.
    if (!window || !window->isVisible() || !window->running())
        return true;
    uiServices().messageBox(
        QStringLiteral("The Lumicall batch process is running. Please stop the processing before exiting Tracora."),
        MessageIcon::warning);
    window->raise();
    window->activateWindow();
    return false;
}

#include "windowed_program.h"

#include "file_associations.h"
#include "main_frame.h"
#include "single_instance.h"
#include "tracora_app.h"

#include "batch/app_session.h"
#include "blast/blast_settings.h"
#include "batch/command_line.h"
#include "document/trace_file.h"
#include "enhance/enhancement_settings.h"
#include "platform/settings.h"
#include "platform/ui/qt_ui_services.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {
SettingsEnvironment desktopEnvironment()
{
    SettingsEnvironment environment;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        environment.workAreaRight = screen->availableGeometry().right() + 1;
    return environment;
}

// The switches /l and /w replace the remembered window place for this run.
void applyWindowSwitches(const StartupOptions& options)
{
    if (options.width != 0)
        settings::winsizeX = options.width;
    if (options.height != 0)
        settings::winsizeY = options.height;
    if (options.left >= 0)
        settings::winposX = options.left;
    if (options.top >= 0)
        settings::winposY = options.top;
}

void registerWithDesktop(bool firstRun)
{
    const XdgFolders xdg = XdgFolders::fromEnvironment();
    bool changed = registerFileTypes(xdg, QCoreApplication::applicationFilePath());
    if (firstRun)
        changed = associateOnFirstRun(xdg, settings::filesAssocs) || changed;
    if (changed)
        notifyShell(xdg);
}

// A file handed over by a later start. Without switches it fills the
// current window when that is empty; otherwise it gets a window of its own.
void openHandedOver(CTracoraApp& app, const InstanceMessage& message)
{
    const StartupOptions& o = message.options;
    CMainFrame* window = CMainFrame::current();
    if (o.goToBase == 0 && o.frame == 0 && o.reverse == 0 && window && window->document().IsEmpty())
        app.openInWindow(*window, message.path, true);
    else
        app.OpenDocumentWindow(message.path, true, true, &o);
    if (CMainFrame* shown = CMainFrame::current()) {
        shown->raise();
        shown->activateWindow();
    }
}

int uninstall()
{
    // The file types go; the settings stay as they are.
    const AppSession session(SessionKind::readOnly);
    const XdgFolders xdg = XdgFolders::fromEnvironment();
    uninstallAssociations(xdg);
    notifyShell(xdg);
    return 0;
}
} // namespace

int runWindowedProgram(const CommandLine& line)
{
    if (line.action == CommandAction::report)
        return 0; // this build sends no problem reports
    if (line.action == CommandAction::uninstall)
        return uninstall();

    SingleInstance instance;
    QStringList files = line.files;
    if (line.action == CommandAction::open) {
        const HandOverResult handed = instance.handOver(line.options, files);
        if (handed.endNow)
            return 0;
        files = handed.filesToOpen;
    }

    QtUiServices services;
    const ScopedUiServices useDialogs(services);
    // The session loads the registered parts with the program's settings.
    registerBlastSettings();
    registerEnhancementSettings();
    AppSession session(SessionKind::window, desktopEnvironment());
    registerWithDesktop(session.firstRun());
    applyWindowSwitches(line.options);

    CTracoraApp app;
    if (CProfileStore* store = session.store())
        app.recentFiles().load(*store);
    for (const QString& file : files)
        app.OpenDocumentWindow(file, true, true, &line.options);
    if (!app.firstWindow())
        app.OpenDocumentWindow({}, false, true, nullptr);

    if (instance.isFirstInstance()) {
        instance.listen([&app](const InstanceMessage& message) {
            // The sender waits for the answer: open once it has it.
            QTimer::singleShot(0, qApp, [&app, message] { openHandedOver(app, message); });
            return true;
        });
    }
    instance.startupComplete();

    const int status = QApplication::exec();
    if (CProfileStore* store = session.store())
        app.recentFiles().save(*store);
    if (!session.end()) {
        std::fprintf(stderr, "tracora: the settings could not be saved\n");
        return status == 0 ? 1 : status;
    }
    return status;
}

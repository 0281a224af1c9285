/*
 * Holds the single application object, reachable through instance(), and a vector of window slots
 * that OpenDocumentWindow fills, reusing the first empty one; each QPointer slot turns null when
 * its window is destroyed. Opening makes a CMainFrame, loads or creates its document, sizes and
 * shows it, runs its initial update and then applies start-up options as view hints. Commands
 * reach the app through OnCmdMsg's static command map and fall back to CCmdTarget. The constructor
 * installs global hooks that the destructor removes again.
 */
#include "tracora_app.h"

#include "about_box.h"
#include "colors_dlg.h"
#include "help.h"
#include "main_frame.h"

#include "document/range.h"
#include "document/trace_file.h"
#include "enhance/lumicall_batch_command.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui_services.h"
#include "view/seq_find_dlg.h"
#include "view/trace_view.h"

#include <QApplication>

namespace {
// The live app; set by the constructor and cleared by the destructor only while it still points at
// that object.
CTracoraApp* g_app = nullptr;
} // namespace

CTracoraApp::CTracoraApp()
{
    g_app = this;
    // The Find dialog belongs to whichever window is current when it opens.
    CSeqFindDlg::currentMainWindow = []() -> QWidget* { return CMainFrame::current(); };
    setApplicationPrintSetup(&m_printSetup);
    CMainFrame::closeGuard = &lumicallBatchAllowsExit;
}

CTracoraApp::~CTracoraApp()
{
    // Only the registered object removes the hooks, so destroying another instance leaves them in
    // place.
    if (g_app == this) {
        g_app = nullptr;
        CSeqFindDlg::currentMainWindow = nullptr;
        setApplicationPrintSetup(nullptr);
        CMainFrame::closeGuard = nullptr;
    }
}

CTracoraApp* CTracoraApp::instance()
{
    return g_app;
}

QString frameTitle(const QString& documentTitle)
{
    // An empty title gives "Tracora"; "a.ab1" gives "a.ab1 - Tracora".
    return documentTitle.isEmpty() ? QStringLiteral("Tracora")
                                   : QStringLiteral("%1 - Tracora").arg(documentTitle);
}

CMainFrame* CTracoraApp::firstWindow() const
{
    // Looks only at slot 0, which the QPointer reports as null once that window is gone, even
    // while later slots still hold windows.
    return m_templates.empty() ? nullptr : m_templates.front().data();
}

CMainFrame* CTracoraApp::createWindow(size_t slot)
{
    auto* frame = new CMainFrame;
    // The slot must already exist; OpenDocumentWindow grows the vector before calling.
    m_templates[slot] = frame;
    return frame;
}

void CTracoraApp::showWindow(CMainFrame& frame, bool makeVisible)
{
    frame.setWindowTitle(frameTitle(frame.document().GetTitle()));
    // A window kept hidden (a print verb's) still takes its size, since
    // "Use Window Zoom" prints with the zoom its view works out.
    if (!frame.isVisible()) {
        // Placement runs only for a window not yet visible, so a visible window opened again keeps
        // its place; layoutParts runs every time.
        frame.placeNewWindow();
        if (makeVisible)
            frame.show();
    }
    frame.layoutParts();
}

CMainFrame* CTracoraApp::OpenDocumentWindow(const QString& path, bool addToRecent, bool makeVisible,
                                            const StartupOptions* options)
{
    size_t slot = 0;
    // Takes the first null slot: [A, null, B] reuses index 1, while [A, B] appends index 2.
    while (slot < m_templates.size() && m_templates[slot])
        ++slot;
    if (slot == m_templates.size())
        m_templates.emplace_back();

    CMainFrame* frame = createWindow(slot);
    CTraceFile& document = frame->document();
    if (path.isEmpty()) {
        document.OnNewDocument();
    } else if (!document.OnOpenDocument(path)) {
        // A window made for a file that cannot be read goes again.
        m_templates[slot] = nullptr;
        delete frame;
        return nullptr;
    } else {
        document.SetPathName(path);
        if (addToRecent)
            addToRecentFiles(path);
    }
    // The view takes its size before its initial update: the whole-trace
    // zoom and the vertical zoom are worked out for the samples it shows.
    showWindow(*frame, makeVisible);
    frame->initialUpdate();
    // Options apply only to an opened file, never to a new empty document, and only after
    // initialUpdate has set up the view.
    if (options && !path.isEmpty())
        applyOptions(*frame, *options);
    return frame;
}

bool CTracoraApp::openInWindow(CMainFrame& frame, const QString& path, bool addToRecent)
{
    CTraceFile& document = frame.document();
    // The window still gets its update and is shown when the file failed to open.
    const bool opened = document.OpenFile(path);
    if (opened && addToRecent)
        addToRecentFiles(path);
    frame.initialUpdate();
    showWindow(frame, true);
    return opened;
}

void CTracoraApp::applyOptions(CMainFrame& frame, const StartupOptions& options)
{
    CTraceFile& document = frame.document();
    const bool reversed = document.record().reversed;
    // reverse 1 asks for a reversed record and -1 for a forward one; the record flips only when
    // its flag differs, so reverse 1 on a reversed record does nothing, and 0 never flips.
    if ((options.reverse == 1 && !reversed) || (options.reverse == -1 && reversed)) {
        document.ReverseComplementRecord();
        // The edited base count is read after the flip and goes into the hint.
        const int64_t count = int64_t(document.record().edited.size());
        const CRange hint(CRange::HintReversed, 0, count, count);
        document.UpdateAllViews(nullptr, &hint);
    }
    // Frames 1 to 3 go to the views as a frame hint, -1 shows the longest ORF, and any other value
    // changes nothing.
    if (options.frame >= 1 && options.frame <= 3) {
        const CRange hint(CRange::HintFrame, options.frame, 0, 0);
        document.UpdateAllViews(nullptr, &hint);
    } else if (options.frame == -1) {
        document.ShowLongestOrf();
    }
    // goToBase is sent only when positive.
    if (options.goToBase > 0) {
        const CRange hint(CRange::HintGoToBase, options.goToBase, 0, 0);
        document.UpdateAllViews(nullptr, &hint);
    }
}

void CTracoraApp::addToRecentFiles(const QString& path)
{
    m_recentFiles.add(path);
    recentFilesChanged();
}

void CTracoraApp::recentFilesChanged()
{
    for (CMainFrame* frame : CMainFrame::windows())
        frame->showRecentFiles();
}

bool CTracoraApp::OnCmdMsg(int id, CommandCode code, CCmdUI* ui)
{
    // Built once, on the first call. Each command pairs a handler with an update handler that here
    // always enables. The three batch ids share OnBatch, which receives the id, and the font ids
    // form one range.
    static const CommandMap<CTracoraApp> map = CommandMap<CTracoraApp>()
        .on(ID_FILE_NEW_WINDOW, &CTracoraApp::OnNewWindow, &CTracoraApp::OnUpdateAlways)
        .on(ID_APP_EXIT, &CTracoraApp::OnAppExit, &CTracoraApp::OnUpdateAlways)
        .on(ID_HELP_TRACORA, &CTracoraApp::OnHelp, &CTracoraApp::OnUpdateAlways)
        .on(ID_FILE_BATCH_LUMICALL, &CTracoraApp::OnBatchLumicall, &CTracoraApp::OnUpdateAlways)
        .on(ID_HELP_LUMICALL, &CTracoraApp::OnLumicallHelp, &CTracoraApp::OnUpdateAlways)
        .on(ID_APP_ABOUT, &CTracoraApp::OnAbout, &CTracoraApp::OnUpdateAlways)
        .on(ID_OPTIONS_COLORS, &CTracoraApp::OnColors, &CTracoraApp::OnUpdateAlways)
        .on(ID_OPTIONS_LUMICALL_SETTINGS, &CTracoraApp::OnLumicallSettings, &CTracoraApp::OnUpdateAlways)
        .on(ID_OPTIONS_LUMICALL_ADVANCED, &CTracoraApp::OnLumicallAdvanced, &CTracoraApp::OnUpdateAlways)
        .on(ID_FILE_PRINT_SETUP, &CTracoraApp::OnPrintSetup, &CTracoraApp::OnUpdateAlways)
        .on(ID_FILE_BATCH_PRINT, &CTracoraApp::OnBatchPrint, &CTracoraApp::OnUpdateAlways)
        .on(ID_OPTIONS_VECTOR_SEQUENCES, &CTracoraApp::OnVectorSequences, &CTracoraApp::OnUpdateAlways)
        .onRange(ID_FILE_BATCH_CONVERSION, ID_FILE_BATCH_CONVERSION, &CTracoraApp::OnBatch, &CTracoraApp::OnUpdateAlways)
        .onRange(ID_FILE_BATCH_EXPORT, ID_FILE_BATCH_EXPORT, &CTracoraApp::OnBatch, &CTracoraApp::OnUpdateAlways)
        .onRange(ID_FILE_BATCH_TRACE_DATA, ID_FILE_BATCH_TRACE_DATA, &CTracoraApp::OnBatch, &CTracoraApp::OnUpdateAlways)
        .onRange(ID_FONT_SYSTEM_FIXED, ID_FONT_BOLD_COURIER, &CTracoraApp::OnFont, &CTracoraApp::OnUpdateFont);
    // Ids the map does not handle go on to the base class.
    return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
}

void CTracoraApp::OnUpdateAlways(CCmdUI& ui)
{
    ui.Enable();
}

void CTracoraApp::OnNewWindow()
{
    OpenDocumentWindow({}, false, true, nullptr);
}

void CTracoraApp::OnAppExit()
{
    closeAllWindows();
}

bool CTracoraApp::closeAllWindows()
{
    // The current window is closed last so that its place is the one remembered; the window list
    // is taken once, before any window closes.
    CMainFrame* last = CMainFrame::current();
    const std::vector<CMainFrame*> windows = CMainFrame::windows();
    for (CMainFrame* frame : windows)
        if (frame != last && !frame->close())
            return false;
    // With no current window, success means every other window closed.
    return !last || last->close();
}

void CTracoraApp::OnHelp()
{
    if (!showHelp())
        uiServices().messageBox(QStringLiteral("The help pages could not be opened."), MessageIcon::warning);
}

void CTracoraApp::OnAbout()
{
    showAboutBox(CMainFrame::current());
}

void CTracoraApp::OnColors()
{
    runColorsDialog(CMainFrame::current());
}

// The three font commands are numbered in the order of the "Font" values.
static_assert(ID_FONT_COURIER - ID_FONT_SYSTEM_FIXED == fontCourier &&
              ID_FONT_BOLD_COURIER - ID_FONT_SYSTEM_FIXED == fontBoldCourier);
void CTracoraApp::OnFont(int id)
{
    // The offset from ID_FONT_SYSTEM_FIXED is the font value: system fixed is 0, and Courier and
    // bold Courier match fontCourier and fontBoldCourier, as the static_assert checks.
    settings::font = id - ID_FONT_SYSTEM_FIXED;
    RefreshAllViews();
}

void CTracoraApp::OnUpdateFont(CCmdUI& ui)
{
    ui.Enable();
    // Puts the check mark on the command whose offset equals the saved font.
    ui.SetCheck(ui.id() - ID_FONT_SYSTEM_FIXED == settings::font);
}

/*
 * Builds the main window. It holds a hand-laid client area with the toolbar, two zoom sliders, the
 * status panes and the trace view, plus a command map that routes menu and toolbar commands. Every
 * window joins a shared list, and the last one activated is current. A window leaves the list on
 * close or destruction, and the current role then passes to the first remaining window. Closing
 * the current window saves its frame as the place where the next start opens.
 */
#include "main_frame.h"

#include "frame_layout.h"
#include "open_files.h"
#include "program_icon.h"
#include "toolbar_buttons.h"
#include "trace_info_dlg.h"
#include "tracora_app.h"
#include "status_panes.h"
#include "window_placement.h"

#include "analysis/genetic_code_list.h"
#include "blast/blast_search.h"
#include "document/trace_file.h"
#include "menu_table.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "view/trace_view.h"
#include "view/zoom_slider.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {
// Every live frame, in creation order; front() becomes current when the current one leaves.
std::vector<CMainFrame*> g_windows;
CMainFrame* g_current = nullptr;

// "Courier" at size 12, whose average character width sets the width of
// the sample-name pane.
int courierCharWidth()
{
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    return std::max(1, QFontMetrics(courier).averageCharWidth());
}
} // namespace

// The frame's client area: lays out its parts by hand, since the slider
// and the status panes share the toolbar's row, and paints the strip left
// of the view in the button-face colour.
class CMainFrame::Client : public QWidget {
public:
    explicit Client(CMainFrame& frame) : QWidget(&frame), m_frame(frame) {}

protected:
    // Every resize of the client area lays out the parts again, because they are not in a Qt
    // layout.
    void resizeEvent(QResizeEvent*) override { m_frame.layoutParts(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), palette().color(QPalette::Button));
    }

private:
    CMainFrame& m_frame;
};

// Asked before each close; when it is set and returns false, the window stays open.
bool (*CMainFrame::closeGuard)() = nullptr;

CMainFrame::CMainFrame() : m_document(std::make_unique<CTraceFile>())
{
    // Qt deletes the frame once it is closed; the destructor's second leaveWindowList then finds
    // nothing and returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    setAcceptDrops(true);
    m_client = new Client(*this);
    setCentralWidget(m_client);
    // The binder calls route() each time it needs the command targets, so they are read fresh
    // rather than captured.
    m_binder = new CommandBinder(*this, [this] { return route(); });
    m_menu = buildMainMenu(*this, *m_binder, applicationGeneticCodes());
    createToolBar();
    createClientParts();
    addViewAccelerators(*m_view, m_menu);
    showRecentFiles();
    applyButtonTexts();
    g_windows.push_back(this);
    // The first window becomes current at once; later ones become current when they are activated.
    if (!g_current)
        g_current = this;
}

CMainFrame::~CMainFrame()
{
    leaveWindowList();
}

void CMainFrame::createToolBar()
{
    m_toolBar = new QToolBar(m_client);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 15));
    for (const int id : toolbarCommands()) {
        const auto found = m_menu.actions.find(id);
        // An id of 0, or a command with no menu action, gives a separator.
        if (id == 0 || found == m_menu.actions.end()) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = found->second;
        const ToolbarButtonLook look = toolbarButtonLook(id);
        if (look.icon) {
            action->setIcon(toolbarIcon(QString::fromLatin1(look.icon)));
            action->setIconVisibleInMenu(false);
        }
        // Menus show the action's own text; the button its short text, and
        // the menu entry without its mnemonic as the tooltip.
        QString tip = action->text().section(QLatin1Char('\t'), 0, 0);
        tip.remove(QLatin1Char('&'));
        action->setToolTip(tip);
        action->setIconText(look.text);
        m_toolBar->addAction(action);
    }
}

CommandRoute CMainFrame::route()
{
    // Refreshed with the command states, once the window is idle after
    // input: the file name and the modified mark follow the document.
    refreshTitle();
    CCmdTarget* application = CTracoraApp::instance();
    return CommandRoute{m_view, m_document.get(), this, application};
}

void CMainFrame::refreshTitle()
{
    setWindowTitle(frameTitle(m_document->GetTitle()));
}

bool CMainFrame::OnCmdMsg(int id, CommandCode code, CCmdUI* ui)
{
    // Built on the first call and shared by every frame; dispatch is handed the frame to call on.
    static const CommandMap<CMainFrame> map = CommandMap<CMainFrame>()
        .on(ID_FILE_OPEN, &CMainFrame::OnFileOpen)
        .onRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CMainFrame::OnRecentFile, &CMainFrame::OnUpdateRecentFile)
        .on(ID_OPTIONS_TEXT_ON_BUTTONS, &CMainFrame::OnTextOnButtons, &CMainFrame::OnUpdateTextOnButtons)
        .on(ID_FILE_INFORMATION, &CMainFrame::OnFileInformation, &CMainFrame::OnUpdateFileInformation)
        .on(ID_FILE_BLAST_SEARCH, &CMainFrame::OnBlastSearch, &CMainFrame::OnUpdateBlastSearch)
        .on(ID_OPTIONS_SETTINGS, &CMainFrame::OnSettings)
        .onRange(ID_FILE_EXPORT, ID_FILE_EXPORT, &CMainFrame::OnExportCommand, &CMainFrame::OnUpdateExportCommand)
        .onRange(ID_FILE_EXPORT_TRACE_DATA, ID_FILE_EXPORT_TRACE_DATA, &CMainFrame::OnExportCommand,
                 &CMainFrame::OnUpdateExportCommand)
        .on(ID_EDIT_ENHANCE_LUMICALL, &CMainFrame::OnEnhanceLumicall, &CMainFrame::OnUpdateEnhanceLumicall);
    // Commands not in the map fall through to the base target.
    return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
}

// The document cannot show widgets, so the window runs its information
// dialog for it.
void CMainFrame::OnFileInformation()
{
    if (!m_document->IsEmpty())
        showTraceInfo(*m_document, this);
}

void CMainFrame::OnUpdateFileInformation(CCmdUI& ui)
{
    ui.Enable(!m_document->IsEmpty());
}

// The search belongs to the document, but its dialog needs a window.
void CMainFrame::OnBlastSearch()
{
    if (!m_document->IsEmpty())
        runBlastSearch(m_document->record(), this);
}

void CMainFrame::OnUpdateBlastSearch(CCmdUI& ui)
{
    ui.Enable(!m_document->IsEmpty());
}

void CMainFrame::showRecentFiles()
{
    QStringList names;
    if (CTracoraApp* app = CTracoraApp::instance())
        for (int i = 0; i < int(app->recentFiles().files().size()); ++i)
            names << app->recentFiles().menuText(i);
    ::showRecentFiles(m_menu, names);
}

// Open: the first chosen file (by name) replaces this window's document,
// each further one opens in a window of its own.
void CMainFrame::OnFileOpen()
{
    CTracoraApp* app = CTracoraApp::instance();
    // The dialog is set up with the recent files, or an empty list when there is no application.
    const OpenFileRequest request = openFilesRequest(app ? app->recentFiles().files() : QStringList());
    const std::optional<OpenFileChoice> choice = uiServices().openFileDialog(request);
    if (!choice || choice->paths.isEmpty() || !app)
        return;
    // The filter is stored in the settings only after a non-empty choice.
    settings::openType = choice->filter;
    openChosenFiles(choice->paths);
}

void CMainFrame::openChosenFiles(const QStringList& paths)
{
    CTracoraApp* app = CTracoraApp::instance();
    if (!app || paths.isEmpty())
        return;
    if (!m_document->IsEmpty()) {
        // When SaveModified refuses, nothing opens; otherwise the modified flag is cleared before
        // any file replaces the document.
        if (!m_document->SaveModified())
            return;
        m_document->SetModifiedFlag(false);
    }
    const QStringList files = openingOrder(paths);
    qsizetype next = 0;
    // Files are tried in this window one by one until one opens. For example, with a, b and c, if
    // a fails and b opens here, c gets a new window and a gets none.
    while (next < files.size() && !app->openInWindow(*this, files[next], true))
        ++next;
    // ++next skips the file that opened here; if none opened, next is already past the end and
    // nothing more opens.
    for (++next; next < files.size(); ++next)
        app->OpenDocumentWindow(files[next], true, true, nullptr);
}

// Files dropped from a file manager open as the Open command opens them.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (openDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
}

bool CMainFrame::openDroppedFiles(const QMimeData* data)
{
    const QStringList files = droppedFiles(data);
    if (files.isEmpty())
        return false;
    // Opening shows dialogs of its own; let the drag finish first.
    QTimer::singleShot(0, this, [this, files] { openChosenFiles(files); });
    return true;
}

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    return files;
}

void CMainFrame::OnRecentFile(int id)
{
    CTracoraApp* app = CTracoraApp::instance();
    if (!app)
        return;
    const int index = id - ID_FILE_MRU_FIRST;
    // With no document, the file at that index goes straight to OpenDocumentWindow, bypassing
    // openAt.
    if (m_document->IsEmpty()) {
        if (index < app->recentFiles().files().size())
            app->OpenDocumentWindow(app->recentFiles().files()[index], false, true, nullptr);
        return;
    }
    // openAt calls the lambda with the path at the index; the lambda reports whether the file was
    // refused, opened or failed.
    app->recentFiles().openAt(index, [&](const QString& path) {
        if (!m_document->SaveModified())
            return RecentOpenResult::refused;
        return app->openInWindow(*this, path, true) ? RecentOpenResult::opened : RecentOpenResult::failed;
    });
    app->recentFilesChanged();
}

void CMainFrame::OnUpdateRecentFile(CCmdUI& ui)
{
    const CTracoraApp* app = CTracoraApp::instance();
    // Enabled only for slots that hold a file; id 3 above ID_FILE_MRU_FIRST needs at least four
    // recent files.
    ui.Enable(app && ui.id() - ID_FILE_MRU_FIRST < app->recentFiles().files().size());
}

void CMainFrame::OnTextOnButtons()
{
    // applyButtonTexts lays out the parts again, since text under the icons changes the toolbar's
    // height and the place of its last button.
    settings::btnText = !settings::btnText;
    applyButtonTexts();
}

void CMainFrame::OnUpdateTextOnButtons(CCmdUI& ui)
{
    ui.Enable();
    ui.SetCheck(settings::btnText);
}

// The sliders and the status panes share the toolbar's row and stay above
// it; the view fills the rest and keeps them in step with its zoom.
void CMainFrame::createClientParts()
{
    m_xSlider = new CXZoomSlider(m_client);
    m_xSlider->range = 332;
    m_xSlider->scaleBase = 512;
    // raise keeps the slider and the panes above the toolbar, which occupies the same row.
    m_xSlider->raise();
    m_status = new CStatusPanes(m_client);
    m_status->raise();
    m_view = new CTraceView(m_client);
    // Registering the view lets the document's updates and initialUpdate reach it.
    m_document->AddView(m_view);
    m_ySlider = new CYZoomSlider(m_client);
    m_ySlider->range = 332;
    m_ySlider->scaleBase = 512;
    // Moving a slider zooms the view; setFrameControls hands the sliders and the panes back to the
    // view.
    m_xSlider->target = [this](int32_t zoom) { m_view->SetXZoom(zoom); };
    m_ySlider->target = [this](int32_t zoom) { m_view->SetYZoom(zoom); };
    m_view->setFrameControls(m_status, m_xSlider, m_ySlider);
    m_view->setPrintPreviewHook([this](bool preview) { setInPrintPreview(preview); });
    m_view->setFocus();
}

void CMainFrame::initialUpdate()
{
    const std::vector<CView*> views = m_document->GetViews();
    for (CView* view : views)
        view->OnInitialUpdate();
    // The toolbar shows the new document's commands before any input.
    m_binder->updateAll();
}

void CMainFrame::applyButtonTexts()
{
    m_toolBar->setToolButtonStyle(settings::btnText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    layoutParts();
    if (m_view)
        m_view->update();
}

void CMainFrame::layoutParts()
{
    // Minimized windows skip layout; changeEvent lays the parts out again once the window is
    // restored.
    if (isMinimized() || !m_client)
        return;
    const QSize client = m_client->size();
    const int toolbarHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, client.width(), toolbarHeight);

    FrameLayoutInput in;
    const QList<QAction*> actions = m_toolBar->actions();
    if (!actions.isEmpty()) {
        // With no actions or no button widget, lastButton stays an empty rectangle at the origin,
        // so right is 0 and the slider starts at x 4.
        if (QWidget* button = m_toolBar->widgetForAction(actions.last()))
            in.lastButton = QRect(button->mapTo(m_client, QPoint(0, 0)), button->size());
    }
    in.toolbarWidth = client.width();
    in.toolbarHeight = toolbarHeight;
    in.client = client;
    in.courierCharWidth = courierCharWidth();
    const FrameLayout l = layoutFrame(in);

    if (m_xSlider) {
        m_xSlider->setGeometry(l.xSlider);
        m_xSlider->raise();
    }
    m_status->setGeometry(l.status);
    m_status->setFirstPaneWidth(l.pane0Width);
    m_status->raise();
    if (m_ySlider)
        m_ySlider->setGeometry(l.ySlider);
    if (m_view)
        m_view->setGeometry(l.view);
}

QRect CMainFrame::rememberedRect() const
{
    return QRect(settings::winposX, settings::winposY, settings::winsizeX, settings::winsizeY);
}

void CMainFrame::placeNewWindow()
{
    PlacementInput in;
    // The new window is placed against the current one, never against itself. With no usable
    // current window, only the primary screen and the remembered rectangle count.
    CMainFrame* current = g_current != this ? g_current : nullptr;
    if (current && !current->isMinimized() && current->isVisible()) {
        in.current = current->frameGeometry();
        for (CMainFrame* w : g_windows)
            if (w != this && w != current && w->isVisible() && !w->isMinimized())
                in.others.push_back(w->frameGeometry());
        // Uses the work area of the current window's screen, so the new window opens on the same
        // screen.
        in.workArea = current->screen()->availableGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        in.workArea = screen->availableGeometry();
    }
    in.remembered = rememberedRect();
    const QRect place = ::placeNewWindow(in);
    // The rectangle is the outer frame; the window system adds its
    // decorations around the client area once the window is shown.
    const QMargins margins = frameGeometry().isValid() && isVisible()
        ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom())
        : QMargins();
    // At least 1 pixel each way, even when the margins exceed the place.
    resize(std::max(1, place.width() - margins.left() - margins.right()),
           std::max(1, place.height() - margins.top() - margins.bottom()));
    move(place.topLeft());
}

void CMainFrame::setInPrintPreview(bool preview)
{
    // closeEvent reads this flag and saves no placement while a preview is showing.
    m_inPrintPreview = preview;
    if (m_xSlider)
        m_xSlider->setVisible(!preview);
    m_status->setVisible(!preview);
    if (!preview)
        layoutParts();
}

CMainFrame* CMainFrame::current()
{
    return g_current;
}

const std::vector<CMainFrame*>& CMainFrame::windows()
{
    return g_windows;
}

void CMainFrame::changeEvent(QEvent* event)
{
    // Activation makes this the current window; restoring from minimized catches up on the layout
    // skipped while minimized.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        g_current = this;
    else if (event->type() == QEvent::WindowStateChange && !isMinimized())
        layoutParts();
    QMainWindow::changeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The guard is asked first; if it refuses, the document is never asked to save.
    if ((closeGuard && !closeGuard()) || !m_document->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    // The last window to close is the current one; its place is where the
    // next start opens.
    if (g_current == this && !isMinimized() && !m_inPrintPreview) {
        const QRect r = frameGeometry();
        settings::winposX = std::max(0, r.x());
        settings::winposY = std::max(0, r.y());
        settings::winsizeX = r.width();
        settings::winsizeY = r.height();
    }
    // Leaving the list here passes the current role to the first remaining window, so a later
    // close saves that window's place.
    leaveWindowList();
}

void CMainFrame::leaveWindowList()
{
    const auto it = std::find(g_windows.begin(), g_windows.end(), this);
    // A second call, from the destructor after closeEvent, finds nothing and returns.
    if (it == g_windows.end())
        return;
    g_windows.erase(it);
    if (g_current == this)
        g_current = g_windows.empty() ? nullptr : g_windows.front();
}

#include "main_frame.h"

#include "frame_layout.h"
#include "save_prompt.h"
#include "status_panes.h"
#include "window_placement.h"

#include "document/trace_file.h"
#include "platform/settings.h"
#include "view/trace_view.h"
#include "view/zoom_slider.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {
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
    void resizeEvent(QResizeEvent*) override { m_frame.layoutParts(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), palette().color(QPalette::Button));
    }

private:
    CMainFrame& m_frame;
};

bool (*CMainFrame::closeGuard)() = nullptr;

CMainFrame::CMainFrame() : m_document(std::make_unique<CTraceFile>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_client = new Client(*this);
    setCentralWidget(m_client);
    createToolBar();
    createClientParts();
    g_windows.push_back(this);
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
}

// The sliders and the status panes share the toolbar's row and stay above
// it; the view fills the rest and keeps them in step with its zoom.
void CMainFrame::createClientParts()
{
    m_xSlider = new CXZoomSlider(m_client);
    m_xSlider->range = 332;
    m_xSlider->scaleBase = 512;
    m_xSlider->raise();
    m_status = new CStatusPanes(m_client);
    m_status->raise();
    m_view = new CTraceView(m_client);
    m_document->AddView(m_view);
    m_ySlider = new CYZoomSlider(m_client);
    m_ySlider->range = 332;
    m_ySlider->scaleBase = 512;
    m_xSlider->target = [this](int32_t zoom) { m_view->SetXZoom(zoom); };
    m_ySlider->target = [this](int32_t zoom) { m_view->SetYZoom(zoom); };
    m_view->setFrameControls(m_status, m_xSlider, m_ySlider);
    m_view->setFocus();
}

void CMainFrame::initialUpdate()
{
    const std::vector<CView*> views = m_document->GetViews();
    for (CView* view : views)
        view->OnInitialUpdate();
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
    if (isMinimized() || !m_client)
        return;
    const QSize client = m_client->size();
    const int toolbarHeight = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, 0, client.width(), toolbarHeight);

    FrameLayoutInput in;
    const QList<QAction*> actions = m_toolBar->actions();
    if (!actions.isEmpty()) {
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
    CMainFrame* current = g_current != this ? g_current : nullptr;
    if (current && !current->isMinimized() && current->isVisible()) {
        in.current = current->frameGeometry();
        for (CMainFrame* w : g_windows)
            if (w != this && w != current && w->isVisible() && !w->isMinimized())
                in.others.push_back(w->frameGeometry());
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
    resize(std::max(1, place.width() - margins.left() - margins.right()),
           std::max(1, place.height() - margins.top() - margins.bottom()));
    move(place.topLeft());
}

void CMainFrame::setInPrintPreview(bool preview)
{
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        g_current = this;
    else if (event->type() == QEvent::WindowStateChange && !isMinimized())
        layoutParts();
    QMainWindow::changeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if ((closeGuard && !closeGuard()) || !saveModified(*m_document)) {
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
    leaveWindowList();
}

void CMainFrame::leaveWindowList()
{
    const auto it = std::find(g_windows.begin(), g_windows.end(), this);
    if (it == g_windows.end())
        return;
    g_windows.erase(it);
    if (g_current == this)
        g_current = g_windows.empty() ? nullptr : g_windows.front();
}

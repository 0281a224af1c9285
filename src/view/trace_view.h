#pragma once
// The chromatogram view of a main window: shows its document's trace through
// the shared painter, scrolls over the samples and follows the zoom sliders.

#include "platform/document.h"
#include "view_state.h"

#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>

class CTraceFile;
class CXZoomSlider;
class CYZoomSlider;
struct TraceRecord;

// The frame's two-pane status control as the view uses it: pane 0 holds the
// sample name, pane 1 the position or base read-out.
class StatusPanes {
public:
    virtual ~StatusPanes() = default;
    virtual void setPaneText(int pane, const QString& text) = 0;
};

class CTraceView : public QAbstractScrollArea, public CView {
public:
    // The zooms and whole-trace mode a new window starts with, from the
    // settings "X Zoom" and "Y Zoom".
    explicit CTraceView(QWidget* parent = nullptr);
    ~CTraceView() override;

    // The frame's controls; not owned, each may be null. The view keeps the
    // knobs in step with its zoom and writes its texts into the panes.
    void setFrameControls(StatusPanes* statusBar, CXZoomSlider* xSlider, CYZoomSlider* ySlider);

    // The document shown, when it is a trace file.
    CTraceFile* document() const;
    const ViewState& state() const { return m_state; }

    // A document was loaded into the window, or the window is new: resets
    // the display state (the zooms and whole-trace mode stay), chooses the
    // frame and applies the opening trims as the settings ask.
    void OnInitialUpdate() override;
    // The document changed; a CRange hint says what, no hint repaints all.
    void OnUpdate(CView* sender, const CObject* hint) override;

    // A horizontal zoom from the X slider; 0 fits a long trace to the width.
    virtual void SetXZoom(int32_t value);
    // A vertical zoom from the Y slider; at least 1.
    virtual void SetYZoom(int32_t value);

    int basesRowTop() const;
    int bandsBottom() const;
    // Fits the vertical zoom to the tallest visible peak when that mode is on.
    void applyAutoYZoom();
    // Status pane 1 from the selection, caret or crosshair.
    void updateStatus();
    // The horizontal scroll bar's range and position from the trace and zoom.
    void updateScrollRange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    enum class Redraw { scroll, repaint };

    const TraceRecord& record() const;
    bool isEmpty() const;
    DisplayLook look() const;
    void syncClientSize();
    void setPane(int pane, const QString& text);
    int64_t visibleWidth() const;
    int64_t pointCount() const;
    // Makes pos the first visible sample; the scroll bar follows and the
    // vertical zoom is fitted again.
    void scrollTo(int64_t pos, Redraw how);
    void setScrollBarPosition();
    void onScrollAction(int action);
    void onScrollBarMoved(int value);
    void repaintAll();

    // Hints from the document.
    void applySettingsHint();
    void applyReversedHint();
    void applyGoToBaseHint(int64_t start);
    void applyFrameHint(int64_t start);
    void applyEditHint(const class CRange& hint);
    // Repaints the sequence bands from (peak of base first - 1) to (peak of
    // base end), both widened by a character.
    void repaintBands(int64_t first, int64_t end);

    ViewState m_state;
    StatusPanes* m_statusBar = nullptr;
    CXZoomSlider* m_xSlider = nullptr;
    CYZoomSlider* m_ySlider = nullptr;
    bool m_dragging = false;
    int32_t m_dragSample = -1;
};

// Sends every open view an update without a hint, after a change of the
// font, the colours or "Show Quality Values".
void RefreshAllViews();

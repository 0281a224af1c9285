#pragma once
// The chromatogram view of a main window: shows its document's trace through
// the shared painter, scrolls over the samples, follows the zoom sliders, and
// edits through the document: selection, caret, typing, trims, base moves.

#include "analysis/sequence_search.h"
#include "platform/command_target.h"
#include "peak_move_area.h"
#include "platform/document.h"
#include "view_state.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class CTraceFile;
class QPrinter;
struct PrintJob;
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

class CTraceView : public QAbstractScrollArea, public CView, public CCmdTarget {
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

    // Brings the selected base (or the base at the caret) into view; when it
    // is visible already, repaints the letter row and the bands below it,
    // with the base numbers too when numbersRow is set.
    void revealSelection(bool numbersRow);

    // The view that last had the keyboard focus, while it lives; the Find
    // dialog searches it.
    static CTraceView* current();
    // A search of the Find dialog: from base 0 when fromStart, else on from
    // the selection or the caret in the request's direction. A match becomes
    // the selection; none beeps.
    void findSequence(const SearchRequest& request, bool fromStart);

    // The window around the view hides its controls while a print preview
    // runs: called with true on entering the preview, false on leaving it.
    void setPrintPreviewHook(std::function<void(bool)> hook);
    // This view's printout with the saved print options and its own zooms.
    PrintJob printJob() const;
    // Prints on a printer as the print dialog set it up; a failure is
    // reported in a message box.
    bool print(QPrinter& printer);
    // Prints without a dialog on the application's Print Setup printer (the
    // default printer while none was chosen); a missing printer or a failure
    // is reported in a message box.
    bool printDirect();

    // The view's menu commands: selection, trims, display modes.
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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
    // While the mouse moves a peak, repaints only what the move changed;
    // false when the hint is not that move.
    bool repaintPeakMove(const class CRange& hint);

    // Editing from the keyboard and the mouse.
    int charWidth() const;
    int64_t sampleAt(int x) const;
    bool inLetterRow(int y) const;
    void repaintLetterRow(int64_t left, int64_t right);
    void select(int64_t base);
    void moveSelectionByArrow(int key, Qt::KeyboardModifiers modifiers);
    void editSelection(int key);
    bool typedLetter(QKeyEvent& event);
    void typeLetter(uint8_t letter);
    void endBaseMove();
    // Runs a move of the selected base's peak with its old place noted, so
    // the document's hint repaints only what the move changed.
    void moveSelectedPeak(const std::function<void(CTraceFile&, int64_t base)>& move);
    void pressInLetters(int x, int y, bool shift);
    void dragTo(int x, int64_t sample);
    void trackCrosshair(int x, int y, bool moveLine);
    void hideCrosshair();
    void updateCursor(int y);

    // Command handlers.
    void findNext(int32_t (*search)(std::span<const uint8_t>, int32_t));
    int64_t findStart(bool backward) const;
    void showFound(int32_t found);
    void OnFind();
    void OnCopyChromatogram();
    void OnNextN();
    void OnNextRedundant();
    void OnUpdateWithData(CCmdUI& ui);
    void OnSetLeftTrim();
    void OnSetRightTrim();
    void OnUpdateSetLeftTrim(CCmdUI& ui);
    void OnUpdateSetRightTrim(CCmdUI& ui);
    void OnDeleteUpstream();
    void OnDeleteDownstream();
    void OnUpdateBaseSelected(CCmdUI& ui);
    void OnDeleteTrimmed();
    void OnUpdateDeleteTrimmed(CCmdUI& ui);
    void OnAutoYZoom();
    void OnUpdateAutoYZoom(CCmdUI& ui);
    void OnTranslation(int id);
    void OnUpdateTranslation(CCmdUI& ui);
    void OnShowOriginal();
    void OnUpdateShowOriginal(CCmdUI& ui);
    void OnShowQuality();
    void OnUpdateShowQuality(CCmdUI& ui);
    void OnRawData();
    void OnUpdateRawData(CCmdUI& ui);
    void OnUndo();
    void OnRedo();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintDirect();

    friend class CrosshairLine;

    ViewState m_state;
    StatusPanes* m_statusBar = nullptr;
    CXZoomSlider* m_xSlider = nullptr;
    CYZoomSlider* m_ySlider = nullptr;
    // The base move: pressed (dragSample >= 0) and moving (dragging).
    bool m_dragging = false;
    std::optional<PeakMove> m_peakMove; // the peak move the document is applying
    int32_t m_dragSample = -1;
    int m_pressX = 0;
    QPointer<QWidget> m_crosshairWnd;
    std::function<void(bool)> m_previewHook;
};

// Sends every open view an update without a hint, after a change of the
// font, the colours or "Show Quality Values".
void RefreshAllViews();

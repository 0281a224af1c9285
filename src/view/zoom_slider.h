#pragma once
// The two zoom sliders of a main window: a track with a knob; moving the
// knob (mouse, Step) sends the zoom of its new position to `target`.

#include <QWidget>
#include <cstdint>
#include <functional>

class CSlider : public QWidget {
public:
    explicit CSlider(QWidget* parent = nullptr);

    int32_t range = 332;     // the frame's vertical scale span
    int32_t scaleBase = 512; // the frame's vertical scale divisor x 32
    // Receives the zoom of every knob move: the main window passes it to its
    // active view's SetXZoom or SetYZoom.
    std::function<void(int32_t)> target;

    int32_t knobPos() const { return m_knobPos; }
    bool tracking() const { return m_tracking; }
    // The track length L: knob positions run 0 ... L.
    virtual int32_t trackLength() const = 0;
    // The zoom of a knob position.
    virtual int32_t zoomAt(int32_t knob) const = 0;

    // Moves the knob to show a zoom value; sends nothing.
    virtual void SetFromZoom(int32_t zoom) = 0;
    // Moves the knob by `pixels` within the track, sends its zoom and
    // repaints at once.
    virtual void Step(int32_t pixels);

protected:
    virtual void DrawSlider(QPainter& painter, const QRect& client) = 0;
    // The pointer is at `pointer` (client coordinates); `press` for the
    // button press that starts tracking.
    virtual void TrackTo(bool press, const QPoint& pointer, const QRect& client);
    // The coordinate along the track (x or y).
    virtual int along(const QPoint& point) const = 0;

    void setKnob(int32_t knob) { m_knobPos = knob; }
    void sendZoom();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t m_grabOffset = 0;
    int32_t m_knobPos = 0;
    bool m_tracking = false;
};

// Horizontal: the left end shows the whole trace; a mark stands at one pixel
// per sample.
class CXZoomSlider : public CSlider {
public:
    using CSlider::CSlider;
    int32_t trackLength() const override;
    int32_t zoomAt(int32_t knob) const override;
    void SetFromZoom(int32_t zoom) override;

protected:
    void DrawSlider(QPainter& painter, const QRect& client) override;
    int along(const QPoint& point) const override { return point.x(); }
};

// Vertical: the bottom shows the largest sample filling the trace area; up
// zooms in.
class CYZoomSlider : public CSlider {
public:
    using CSlider::CSlider;
    int32_t trackLength() const override;
    int32_t zoomAt(int32_t knob) const override;
    void SetFromZoom(int32_t zoom) override;

protected:
    void DrawSlider(QPainter& painter, const QRect& client) override;
    int along(const QPoint& point) const override { return point.y(); }
};

#pragma once
// Where the parts of a main window go: the toolbar row holds the toolbar,
// the horizontal zoom slider and the two status panes; a strip on the left
// holds the vertical zoom slider; the view fills the rest. Plain integer
// geometry, so it can be checked without a window.

#include <QRect>
#include <QSize>

struct FrameLayoutInput {
    QRect lastButton;     // the toolbar's last button, in the frame's client coordinates
    int toolbarWidth = 0;
    int toolbarHeight = 0;
    QSize client;         // the frame's client area
    int courierCharWidth = 1; // average character width of "Courier" at size 12
};

struct FrameLayout {
    QRect xSlider;
    QRect status;
    int pane0Width = 0; // the sample name; pane 1 takes the rest of the status control
    QRect ySlider;
    QRect view;
};

FrameLayout layoutFrame(const FrameLayoutInput& in);

// Width of the strip left of the view that holds the vertical slider.
constexpr int kLeftStripWidth = 26;

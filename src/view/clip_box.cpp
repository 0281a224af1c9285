#include "clip_box.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

ClipBox clipBox(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return {};
    const QTransform toDevice = painter.combinedTransform();
    bool invertible = false;
    const QTransform toLogical = toDevice.inverted(&invertible);
    if (!invertible)
        return {};
    QRectF area = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        area = area.intersected(painter.clipBoundingRect());
    if (area.isEmpty())
        return {};
    // Clamped as doubles first: a degenerate transform must not overflow the conversion.
    auto edge = [](double v) { return clampCoordinate(int64_t(std::clamp(v, -1e12, 1e12))); };
    ClipBox box;
    box.left = edge(std::floor(area.left()));
    box.top = edge(std::floor(area.top()));
    box.right = edge(std::ceil(area.right()));
    box.bottom = edge(std::ceil(area.bottom()));
    return box;
}

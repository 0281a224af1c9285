#include "view_test_support.h"

#include "platform/settings.h"

#include <algorithm>
#include <cmath>

TraceRecord makeRecord(const QByteArray& bases, int first, int spacing, int points, int level, int maxValue)
{
    TraceRecord record;
    const char* letters = "GATC";
    record.traces.channelCount = 4;
    record.traces.pointCount = points;
    for (int c = 0; c < 4; ++c) {
        record.traces.channels[size_t(c)].base = uint8_t(letters[c]);
        record.traces.channels[size_t(c)].samples.assign(size_t(points), level);
    }
    record.traces.maxValue = maxValue;
    record.edited.resize(int32_t(bases.size()));
    for (int i = 0; i < bases.size(); ++i) {
        record.edited.bases[size_t(i)] = uint8_t(bases[i]);
        record.edited.positions[size_t(i)] = first + i * spacing;
        record.edited.quality[size_t(i)] = 40;
    }
    record.hasQuality = record.edited.hasQualityValues();
    return record;
}

QImage blankImage(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QRect inkBounds(const QImage& image, const QRect& area, const QColor& background)
{
    const QRect r = area.intersected(image.rect());
    const QRgb bg = background.rgb();
    QRect bounds;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != bg)
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

int countColor(const QImage& image, const QRect& area, const QColor& color)
{
    const QRect r = area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixel(x, y) == color.rgb();
    return count;
}

namespace {
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
} // namespace

std::optional<QColor> strongestInk(const QImage& image, const QRect& area, const QColor& background)
{
    const QRect r = area.intersected(image.rect());
    std::optional<QColor> best;
    int bestDistance = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = distance(c, background);
            if (d > bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}

bool isShadeOf(const QColor& ink, const QColor& color, const QColor& background, int tolerance)
{
    // The share of the colour that best explains the ink, then how far the ink is from that blend.
    const int span = distance(color, background);
    if (span == 0)
        return distance(ink, color) <= tolerance;
    const double share = std::clamp(double(distance(ink, background)) / span, 0.0, 1.0);
    auto blend = [&](int c, int b) { return int(std::lround(b + share * (c - b))); };
    const QColor mix(blend(color.red(), background.red()), blend(color.green(), background.green()),
                     blend(color.blue(), background.blue()));
    return share > 0.4 && distance(ink, mix) <= tolerance;
}

QColor colorOf(ColorRef color)
{
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

QRect differingPixels(const QImage& a, const QImage& b, const QRect& area)
{
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    QRect bounds;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds = bounds.united(QRect(x, y, 1, 1));
    return bounds;
}

void plainViewSettings()
{
    ResetSettings();
    settings::autoYZoom = false;
    settings::autoFrame = false;
    settings::openCutoff = false;
    settings::openTrimQuality = false;
    settings::openTrim5Opt = false;
    settings::xZoom = 2048;
}

#include "chromatogram_picture.h"

#include "analysis/genetic_code_list.h"
#include "font_family.h"
#include "formats/trace_record.h"
#include "trace_drawing.h"
#include "view_layout.h"

#include <QPainter>
#include <algorithm>

namespace {

// Pictures wider or taller than this are refused rather than attempted.
constexpr int64_t maxPictureSide = 32767;

} // namespace

int32_t pictureXZoom(const ViewState& state, int32_t xScale)
{
    const int64_t percent = xScale == 0 ? 100 : xScale;
    return int32_t(std::clamp<int64_t>(percent * state.xZoom / 100, 0, INT32_MAX));
}

QImage chromatogramPicture(const TraceRecord& doc, const ViewState& state, const DisplayLook& look,
                           const PictureOptions& options)
{
    const int32_t z = pictureXZoom(state, options.xScale);
    if (doc.isEmpty() || z <= 0 || options.yScale <= 0)
        return {};
    const int fontSize = int(std::min<int64_t>(int64_t(options.yScale) * 12 / 100, 4096));
    const FontEntry& rowFont =
        (look.font == fontBoldCourier ? boldCourierFamily() : courierFamily()).entry(fontSize);
    const FontEntry& originalFont = courierFamily().entry(fontSize - fontSize / 4);

    const int64_t lastSample = int64_t(state.scrollPos) + visibleSamples(state);
    if (lastSample > (int64_t(1) << 31))
        return {};
    const int64_t xo = -((int64_t(z) * state.scrollPos) >> 11);
    const int64_t width = xo + ((int64_t(z) * lastSample) >> 11);
    const int64_t height = int64_t(options.yScale) * state.clientHeight / 100;
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide)
        return {};
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);

    QPainter painter(&picture);
    auto bandAt = [&](int top) { painter.setWorldTransform(QTransform::fromTranslate(double(xo), top)); };
    int y = 0;
    bandAt(y);
    if (state.showOriginal && !doc.original.empty()) {
        drawBases(doc.original, painter, look.colors, z, originalFont, {});
        y += originalFont.lineHeight - 1;
    }
    const int t = rowFont.lineHeight;
    if (options.numbers) {
        bandAt(y);
        drawBaseNumbers(doc.edited, painter, rowFont, z, z < 512 ? 50 : 10);
        y += t;
    }
    const bool quality = look.confidenceValues && doc.hasQuality;
    BaseRowOptions row;
    row.quality = quality;
    row.translation = state.translationMode;
    row.geneticCode = &applicationGeneticCodes().code(doc.geneticCode);
    bandAt(y);
    drawBases(doc.edited, painter, look.colors, z, rowFont, row);
    y += letterBandHeight(t, state.translationMode, quality) + t / 5;

    bandAt(y);
    drawTraces(doc.traces, painter, look.colors, int(height) - y - 1, z, state.yZoom, options.penWidth);
    return picture;
}

#include "glyph_masks.h"

#include "font_family.h"
#include "text_drawing.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Backgrounds of several levels in every channel, to catch blends that
// depend on what lies beneath.
void fillPattern(QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 53 + y * 17) & 255, (x * 29 + y * 71) & 255, (x * 11 + y * 43) & 255));
}

QImage drawnGlyph(const FontEntry& font, uint8_t character, int pad, QRgb color, bool patterned)
{
    const int width = font.charWidths[character] + 2 * pad;
    const int height = font.lineHeight + 2 * pad;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (patterned)
        fillPattern(image);
    QPainter painter(&image);
    painter.setFont(font.font);
    painter.setPen(QColor::fromRgb(color));
    painter.setBackgroundMode(Qt::TransparentMode);
    drawCellText(painter, font, pad, pad, QByteArrayView(reinterpret_cast<const char*>(&character), 1));
    return image;
}

GlyphMask makeMask(const FontEntry& font, uint8_t character)
{
    // Room for ink well outside the cell on every side.
    const int pad = font.lineHeight + font.overhang;
    const QImage white = drawnGlyph(font, character, pad, qRgb(255, 255, 255), false);
    GlyphMask mask;
    int left = white.width(), top = white.height(), right = -1, bottom = -1;
    bool gray = true;
    for (int y = 0; y < white.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        for (int x = 0; x < white.width(); ++x) {
            const QRgb p = line[x];
            gray = gray && qRed(p) == qGreen(p) && qRed(p) == qBlue(p);
            if (qRed(p) | qGreen(p) | qBlue(p)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (!gray || !font.rawFont.isValid())
        return mask; // not exact: the painter draws it
    if (right >= 0) {
        mask.dx = left - pad;
        mask.dy = top - pad;
        mask.width = right - left + 1;
        mask.height = bottom - top + 1;
        mask.coverage.resize(size_t(mask.width) * size_t(mask.height));
        mask.rowInk.assign(size_t(mask.height), {0, 0});
        for (int y = 0; y < mask.height; ++y) {
            int begin = mask.width, end = 0;
            for (int x = 0; x < mask.width; ++x) {
                const uint8_t value = uint8_t(qRed(white.pixel(left + x, top + y)));
                mask.coverage[size_t(y * mask.width + x)] = value;
                if (value) {
                    begin = std::min(begin, x);
                    end = x + 1;
                }
            }
            mask.rowInk[size_t(y)] = {uint16_t(std::min(begin, end)), uint16_t(end)};
        }
    }
    // The blend must give what the painter gives over any background.
    const QRgb color = qRgb(0, 128, 64);
    const QImage painted = drawnGlyph(font, character, pad, color, true);
    QImage blended(painted.size(), QImage::Format_RGB32);
    fillPattern(blended);
    for (int y = 0; y < mask.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(blended.scanLine(pad + mask.dy + y));
        const auto [begin, end] = mask.rowInk[size_t(y)];
        blendCoverageRow(line + pad + mask.dx + begin, mask.coverage.data() + size_t(y * mask.width + begin),
                         end - begin, color);
    }
    mask.exact = blended == painted;
    return mask;
}

} // namespace

#if defined(__SSE2__)
namespace {

// Each 16-bit lane v * a / 255 rounded as blendCoverage does:
// (t + (t >> 8) + 0x80) >> 8 with t = v * a, which stays within 16 bits.
__m128i scaledLanes(__m128i values, __m128i alphas)
{
    const __m128i t = _mm_mullo_epi16(values, alphas);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(sum, 8);
}

// Four coverage bytes as lanes: pixels 0 and 1 (low) or 2 and 3 (high),
// each value in its pixel's four lanes.
struct CoverageLanes {
    __m128i low;
    __m128i high;
};

CoverageLanes coverageLanes(const uint8_t* coverage)
{
    int32_t four;
    std::memcpy(&four, coverage, sizeof four);
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), _mm_setzero_si128());
    const __m128i pairs = _mm_unpacklo_epi16(bytes, bytes);
    return {_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)};
}

} // namespace
#endif

void blendCoverageRow(QRgb* pixels, const uint8_t* coverage, int64_t count, QRgb color)
{
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i colorLanes = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);
    for (; i + 4 <= count; i += 4) {
        const auto [lowA, highA] = coverageLanes(coverage + i);
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lowP = _mm_unpacklo_epi8(four, zero);
        const __m128i highP = _mm_unpackhi_epi8(four, zero);
        // Both parts packed back to bytes, then added as whole pixels, as the single-pixel blend adds them.
        const __m128i ofColor = _mm_packus_epi16(scaledLanes(colorLanes, lowA), scaledLanes(colorLanes, highA));
        const __m128i ofPixel = _mm_packus_epi16(scaledLanes(lowP, _mm_sub_epi16(full, lowA)),
                                                 scaledLanes(highP, _mm_sub_epi16(full, highA)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_add_epi32(ofColor, ofPixel));
    }
#endif
    for (; i < count; ++i)
        blendCoverage(pixels[i], color, coverage[i]);
}

GlyphMasks::GlyphMasks(const FontEntry& font) : m_font(font) {}

const GlyphMask& GlyphMasks::operator()(uint8_t character)
{
    auto& slot = m_masks[character];
    if (!slot)
        slot = std::make_unique<GlyphMask>(makeMask(m_font, character));
    return *slot;
}

GlyphMasks& glyphMasks(const FontEntry& font)
{
    // Font entries live until the program ends, so their addresses are stable keys.
    static std::map<const FontEntry*, std::unique_ptr<GlyphMasks>> tables;
    auto& slot = tables[&font];
    if (!slot)
        slot = std::make_unique<GlyphMasks>(font);
    return *slot;
}

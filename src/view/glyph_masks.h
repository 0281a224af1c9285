#pragma once
// The coverage of each character of a font as the raster painter lays it
// onto the screen's image, taken once per font and character, so letters
// and numbers can be blended into an image without a painter. A mask is
// used only where blending it gives exactly the pixels the painter gives.

#include <QRgb>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct FontEntry;

struct GlyphMask {
    int dx = 0; // from the top-left corner of the character's cell
    int dy = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; // width x height, row by row
    // Per row, the columns from the first to the last inked one (begin, end).
    std::vector<std::pair<uint16_t, uint16_t>> rowInk;
    // False when the painter blends this character some other way (for
    // instance subpixel or gamma-corrected text); it must then draw it.
    bool exact = false;
};

// The masks of one font's single-byte characters, each made on first use.
class GlyphMasks {
public:
    explicit GlyphMasks(const FontEntry& font);
    const GlyphMask& operator()(uint8_t character);

private:
    const FontEntry& m_font;
    std::array<std::unique_ptr<GlyphMask>, 256> m_masks;
};

// The table of a font, kept for the rest of the run. Only the GUI thread
// may call this.
GlyphMasks& glyphMasks(const FontEntry& font);

// Lays coverage of `color` onto the pixel the way the raster painter blends
// an antialiased glyph of an opaque colour.
inline void blendCoverage(QRgb& pixel, QRgb color, unsigned coverage)
{
    if (coverage == 0)
        return;
    if (coverage == 255) {
        pixel = color;
        return;
    }
    // Each channel scaled by a/255 with rounding, two channels at a time.
    auto scaled = [](uint32_t x, uint32_t a) {
        uint32_t t = (x & 0xff00ffu) * a;
        t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        x = ((x >> 8) & 0xff00ffu) * a;
        x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        return x | t;
    };
    pixel = scaled(color, coverage) + scaled(pixel, 255 - coverage);
}

// blendCoverage over a row of pixels, with the same result; where the
// processor allows, four pixels at a time.
void blendCoverageRow(QRgb* pixels, const uint8_t* coverage, int64_t count, QRgb color);

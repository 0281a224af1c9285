#pragma once
// Fonts of the chromatogram drawing: a few families asked for by face name
// (fontconfig supplies the nearest installed face) and, per family, one entry
// per pixel size with the metrics the drawing functions position text by.

#include "platform/settings_types.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One font at one pixel size with its measurements.
struct FontEntry {
    QFont font;
    int size = 0;
    int avgCharWidth = 1;
    int lineHeight = 1;
    int ascent = 0; // text is placed by the top of its cell; Qt draws from the baseline
    // How far ink may reach outside a character's cell (negative bearings plus
    // a pixel of antialiasing); culling by cells widens its test by this much.
    int overhang = 1;
    // Width of each single-byte character (Latin-1).
    std::array<int, 256> charWidths{};
    // The font's glyph of each single-byte character, so text is drawn
    // without being laid out again for every letter; invalid when the
    // platform cannot give the glyphs.
    QRawFont rawFont;
    std::array<quint32, 256> glyphs{};

    // Measures the font. Widths the font cannot give fall back to avgCharWidth.
    static FontEntry measure(const QFont& font, int size);
};

enum class OutputPrecision { outlinePreferred, outlineOnly, any };

// A face with its weight and pitch; entries are made the first time a size
// is asked for and kept for the rest of the run.
class FontFamily {
public:
    FontFamily(QString face, int weight, OutputPrecision precision, bool fixedPitch);
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    // Sizes below 1 are taken as 1.
    const FontEntry& entry(int size);
    QFont makeFont(int size) const;

private:
    QString m_face;
    int m_weight;
    OutputPrecision m_precision;
    bool m_fixedPitch;
    std::vector<std::unique_ptr<FontEntry>> m_entries;
};

// The families of the whole program. Only the GUI thread may use them.
FontFamily& arialFamily();       // print page header
FontFamily& timesFamily();       // start panel
FontFamily& courierFamily();     // original-sequence row, display font "Courier"
FontFamily& boldCourierFamily(); // display font "Bold Courier", bold printing
FontFamily& fixedsysFamily();    // display font "System Fixed"

// The family the "Font" setting names.
FontFamily& displayFontFamily(int32_t fontSetting);
// The entry of the display font of the "Font" setting at a pixel size.
const FontEntry& displayFont(int size);

// On screen the display font is used at this size and the original row at the smaller one.
constexpr int screenFontSize = 12;
constexpr int screenOriginalFontSize = 9;

#include "font_family.h"

#include "platform/settings.h"

#include <QFontMetrics>
#include <algorithm>

FontEntry FontEntry::measure(const QFont& font, int size)
{
    FontEntry e;
    e.font = font;
    e.size = size;
    const QFontMetrics metrics(font);
    e.avgCharWidth = std::max(1, metrics.averageCharWidth());
    e.lineHeight = std::max(1, metrics.height());
    e.ascent = metrics.ascent();
    e.overhang = 1 + std::max({0, -metrics.minLeftBearing(), -metrics.minRightBearing()});
    for (int c = 0; c < 256; ++c) {
        const int width = metrics.horizontalAdvance(QChar(char16_t(c)));
        e.charWidths[size_t(c)] = width > 0 ? width : e.avgCharWidth;
    }
    e.rawFont = QRawFont::fromFont(font);
    if (e.rawFont.isValid()) {
        QString all(256, QChar());
        for (int c = 0; c < 256; ++c)
            all[c] = QChar(char16_t(c));
        const QList<quint32> indexes = e.rawFont.glyphIndexesForString(all);
        if (indexes.size() == 256)
            std::copy(indexes.begin(), indexes.end(), e.glyphs.begin());
        else
            e.rawFont = QRawFont();
    }
    return e;
}

FontFamily::FontFamily(QString face, int weight, OutputPrecision precision, bool fixedPitch)
    : m_face(std::move(face)), m_weight(weight), m_precision(precision), m_fixedPitch(fixedPitch)
{
}

QFont FontFamily::makeFont(int size) const
{
    QFont font(m_face);
    font.setPixelSize(std::max(size, 1));
    font.setWeight(QFont::Weight(m_weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Letters sit on their peaks by their own advance widths; kerning would shift them.
    font.setKerning(false);
    font.setFixedPitch(m_fixedPitch);
    QFont::StyleHint hint = QFont::AnyStyle;
    if (m_fixedPitch)
        hint = QFont::TypeWriter;
    else if (m_face.startsWith(QLatin1String("Times")))
        hint = QFont::Serif;
    else
        hint = QFont::SansSerif;
    QFont::StyleStrategy strategy = QFont::PreferDefault;
    if (m_precision == OutputPrecision::outlinePreferred)
        strategy = QFont::PreferOutline;
    else if (m_precision == OutputPrecision::outlineOnly)
        strategy = QFont::ForceOutline;
    font.setStyleHint(hint, strategy);
    return font;
}

const FontEntry& FontFamily::entry(int size)
{
    size = std::max(size, 1);
    for (const auto& e : m_entries)
        if (e->size == size)
            return *e;
    m_entries.push_back(std::make_unique<FontEntry>(FontEntry::measure(makeFont(size), size)));
    return *m_entries.back();
}

FontFamily& arialFamily()
{
    static FontFamily family(QStringLiteral("Arial"), 400, OutputPrecision::outlinePreferred, false);
    return family;
}

FontFamily& timesFamily()
{
    static FontFamily family(QStringLiteral("Times"), 400, OutputPrecision::outlinePreferred, false);
    return family;
}

FontFamily& courierFamily()
{
    static FontFamily family(QStringLiteral("Courier"), 400, OutputPrecision::outlineOnly, true);
    return family;
}

FontFamily& boldCourierFamily()
{
    static FontFamily family(QStringLiteral("Courier"), 700, OutputPrecision::outlineOnly, true);
    return family;
}

FontFamily& fixedsysFamily()
{
    static FontFamily family(QStringLiteral("Fixedsys"), 400, OutputPrecision::any, true);
    return family;
}

FontFamily& displayFontFamily(int32_t fontSetting)
{
    switch (fontSetting) {
    case fontSystemFixed:
        return fixedsysFamily();
    case fontBoldCourier:
        return boldCourierFamily();
    default:
        return courierFamily();
    }
}

const FontEntry& displayFont(int size)
{
    return displayFontFamily(settings::font).entry(size);
}

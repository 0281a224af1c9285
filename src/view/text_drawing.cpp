#include "text_drawing.h"

#include "font_family.h"

#include <QGlyphRun>
#include <QPainter>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <map>

void drawCellText(QPainter& painter, const FontEntry& font, int x, int top, QByteArrayView text)
{
    if (!font.rawFont.isValid()) {
        painter.drawText(x, top + font.ascent, QString::fromLatin1(text));
        return;
    }
    // Each character on the cell grid of its own width, as the widths table says.
    QVarLengthArray<quint32, 16> indexes;
    QVarLengthArray<QPointF, 16> positions;
    int advance = 0;
    for (const char c : text) {
        const uint8_t byte = uint8_t(c);
        indexes.append(font.glyphs[byte]);
        positions.append(QPointF(advance, 0));
        advance += font.charWidths[byte];
    }
    QGlyphRun run;
    run.setRawFont(font.rawFont);
    run.setRawData(indexes.constData(), positions.constData(), int(indexes.size()));
    painter.drawGlyphRun(QPointF(x, top + font.ascent), run);
}

int widestCharWidth(const FontEntry& font)
{
    // Every repaint asks, mostly for the same font; entries live until the
    // program ends, so their addresses are stable keys.
    static const FontEntry* lastFont = nullptr;
    static int lastWidth = 0;
    if (lastFont != &font) {
        static std::map<const FontEntry*, int> widths;
        auto [at, added] = widths.try_emplace(&font, 0);
        if (added)
            at->second = *std::max_element(font.charWidths.begin(), font.charWidths.end());
        lastFont = &font;
        lastWidth = at->second;
    }
    return lastWidth;
}

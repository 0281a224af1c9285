#include "text_drawing.h"

#include "font_family.h"

#include <QPainter>
#include <QString>

void drawCellText(QPainter& painter, const FontEntry& font, int x, int top, QByteArrayView text)
{
    painter.drawText(x, top + font.ascent, QString::fromLatin1(text));
}

#include "color_swatch.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

ColorSwatch::ColorSwatch(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatch::setColor(ColorRef color)
{
    m_color = color;
    update();
}

QSize ColorSwatch::sizeHint() const
{
    return {48, 24};
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(QColor(redOf(m_color), greenOf(m_color), blueOf(m_color)));
    painter.drawRect(frame.adjusted(3, 3, -3, -3));
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

#include "system_colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor windowColor()
{
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    return base.lightness() >= 128 ? base : QColor(Qt::white);
}

QColor buttonFaceColor()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor buttonShadowColor()
{
    return QGuiApplication::palette().color(QPalette::Dark);
}

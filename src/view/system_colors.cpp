#include "system_colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor windowColor()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

QColor buttonFaceColor()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor buttonShadowColor()
{
    return QGuiApplication::palette().color(QPalette::Dark);
}

#pragma once
// The desktop's colours the view uses, from the application palette.

#include <QColor>

QColor windowColor();       // background of the view
QColor buttonFaceColor();   // start panel background
QColor buttonShadowColor(); // start panel frame

#pragma once
// The desktop's colours the view uses, from the application palette.

#include <QColor>

// Background of the trace area: the palette's Base colour when it is light,
// white on a dark desktop theme. The letters, numbers and curves keep their
// user-chosen colours (black G, black numbers), which need a light ground.
QColor windowColor();
QColor buttonFaceColor();   // start panel background
QColor buttonShadowColor(); // start panel frame

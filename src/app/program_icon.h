#pragma once
// The program's icons, drawn as SVG and built into the program.

#include <QIcon>
#include <QString>

// The program icon: windows, the about box.
QIcon programIcon();

// A toolbar button's icon by its file name in the icons folder
// ("open", "save", "export", "print", "next-n", "find", "reverse-complement",
// "enhance"); an empty icon for an unknown name.
QIcon toolbarIcon(const QString& name);

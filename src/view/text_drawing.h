#pragma once
// Text placed by the top-left corner of its cell, as the drawing functions
// position it, in the painter's current pen colour and with a transparent
// background.

#include <QByteArrayView>

class QPainter;
struct FontEntry;

// Single-byte (Latin-1) characters with their cell's top-left corner at (x, top).
void drawCellText(QPainter& painter, const FontEntry& font, int x, int top, QByteArrayView text);

// The widest single-byte character of the font, measured once per font.
int widestCharWidth(const FontEntry& font);

#pragma once
// The panel a window shows while its document is empty: the program's
// picture with its name and version, centred on the button-face colour.

#include <QSize>
#include <QString>

class QImage;
class QPainter;

// The picture with the name and version drawn on it, made on first use.
const QImage& startPicture();

// "Version " and the version text from its first digit on.
QString startVersionText(const QString& version);

void drawStartPanel(QPainter& painter, const QSize& client);

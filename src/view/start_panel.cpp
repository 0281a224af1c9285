#include "start_panel.h"

#include "draw_colors.h"
#include "font_family.h"
#include "system_colors.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int pictureWidth = 400;
constexpr int pictureHeight = 240;

// A few overlapping peaks in the four base colours over a dark band: the
// picture says "chromatogram" before any file is open.
void paintBackdrop(QImage& image)
{
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, pictureHeight);
    sky.setColorAt(0, QColor(18, 40, 78));
    sky.setColorAt(1, QColor(10, 96, 112));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor curveColors[] = {QColor(70, 200, 120), QColor(90, 150, 255), QColor(240, 240, 240),
                                  QColor(255, 90, 90)};
    for (int channel = 0; channel < 4; ++channel) {
        QPainterPath path;
        for (int x = 0; x <= pictureWidth; x += 2) {
            double v = 0;
            for (int peak = channel; peak < 40; peak += 4) {
                const double centre = 8 + peak * 10.0 + (peak % 3) * 2.0;
                const double height = 55 + 45 * std::sin(peak * 1.7 + channel);
                const double d = (x - centre) / 3.2;
                v += height * std::exp(-d * d / 2);
            }
            const QPointF point(x, pictureHeight - 12 - v);
            if (x == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        p.setPen(QPen(curveColors[channel], 1.6));
        p.drawPath(path);
    }
}

// Each text twice: a black shadow 2 pixels right and down, then white.
void drawShadowedText(QPainter& p, const FontEntry& font, int x, int top, const QString& text)
{
    p.setFont(font.font);
    p.setPen(Qt::black);
    p.drawText(x + 2, top + 2 + font.ascent, text);
    p.setPen(Qt::white);
    p.drawText(x, top + font.ascent, text);
}

QImage makeStartPicture()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    paintBackdrop(image);
    QPainter p(&image);
    drawShadowedText(p, timesFamily().entry(28), 17, 17, QStringLiteral("Tracora"));
    const FontEntry& small = timesFamily().entry(18);
    const QString version = startVersionText(QCoreApplication::applicationVersion());
    const int width = QFontMetrics(small.font).horizontalAdvance(version);
    drawShadowedText(p, small, 378 - width, 54, version);
    return image;
}

// A sunken edge one pixel wide: shadow on the top and left, face on the bottom and right.
void drawEdge(QPainter& p, const QRect& r, const QColor& shadow, const QColor& face)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), shadow);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), shadow);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), face);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), face);
}

} // namespace

QString startVersionText(const QString& version)
{
    qsizetype first = 0;
    while (first < version.size() && !version[first].isDigit())
        ++first;
    return QStringLiteral("Version %1").arg(version.mid(first));
}

const QImage& startPicture()
{
    static const QImage picture = makeStartPicture();
    return picture;
}

void drawStartPanel(QPainter& painter, const QSize& client)
{
    painter.fillRect(QRect(QPoint(0, 0), client), buttonFaceColor());
    const QImage& picture = startPicture();
    const int left = std::max(0, (client.width() - picture.width()) / 2);
    const int top = std::max(0, (client.height() - picture.height()) / 2);
    const QRect place(left, top, picture.width(), picture.height());
    drawEdge(painter, place.adjusted(-2, -2, 2, 2), buttonShadowColor(), buttonFaceColor());
    drawEdge(painter, place.adjusted(-1, -1, 1, 1), buttonShadowColor(), buttonFaceColor());
    painter.drawImage(place.topLeft(), picture);
}

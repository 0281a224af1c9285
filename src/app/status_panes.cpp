/*
 * Draws two side-by-side text panes as sunken frames. The setters store a new text or split point
 * and repaint only when the value changed. paintEvent splits the widget at the first pane's width
 * and gives the second pane whatever remains.
 */
#include "status_panes.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

CStatusPanes::CStatusPanes(QWidget* parent) : QWidget(parent) {}

void CStatusPanes::setPaneText(int pane, const QString& text)
{
    // Any pane number other than 0 writes the second pane, so pane 5 lands in pane 1.
    QString& slot = m_texts[pane == 0 ? 0 : 1];
    if (slot == text)
        return;
    slot = text;
    update();
}

void CStatusPanes::setFirstPaneWidth(int width)
{
    if (width == m_firstWidth)
        return;
    m_firstWidth = width;
    update();
}

void CStatusPanes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With width 300 and m_firstWidth 120 the panes span 0..120 and 120..300; when m_firstWidth is
    // past the right edge, the second pane gets width 0 and is skipped below.
    const QRect panes[2] = {QRect(0, 0, m_firstWidth, height()),
                            QRect(m_firstWidth, 0, std::max(0, width() - m_firstWidth), height())};
    for (int i = 0; i < 2; ++i) {
        if (panes[i].width() <= 0)
            continue;
        // Sunken panes, as status bars draw them.
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = panes[i];
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = 1;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(panes[i].adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         m_texts[i]);
    }
}

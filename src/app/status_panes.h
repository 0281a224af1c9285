#pragma once
// The two status panes in the toolbar row: the sample name on the left, the
// base or position under the pointer on the right.

#include "view/trace_view.h"

#include <QString>
#include <QWidget>

class CStatusPanes : public QWidget, public StatusPanes {
public:
    explicit CStatusPanes(QWidget* parent = nullptr);

    void setPaneText(int pane, const QString& text) override;
    QString paneText(int pane) const { return pane == 0 ? m_texts[0] : m_texts[1]; }
    // Where pane 0 ends, from the control's left edge; pane 1 takes the rest.
    void setFirstPaneWidth(int width);
    int firstPaneWidth() const { return m_firstWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_texts[2];
    int m_firstWidth = 0;
};

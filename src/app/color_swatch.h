#pragma once
// A push button that shows nothing but a colour, with a focus frame while
// it has the keyboard focus, so the colours can be chosen by keyboard too.

#include "platform/settings_types.h"

#include <QAbstractButton>

class ColorSwatch : public QAbstractButton {
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    ColorRef color() const { return m_color; }
    void setColor(ColorRef color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_color = 0;
};

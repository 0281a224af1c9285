/*
 * Ticks a box whenever its field gains focus, through an event filter that the field owns and so
 * deletes along with itself.
 */
#include "focus_ticks.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>

namespace {
class FocusTicker : public QObject {
public:
    FocusTicker(QWidget& field, QAbstractButton& box) : QObject(&field), m_box(&box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // If the box is destroyed first, the QPointer turns null and focus then changes nothing;
        // the event is always passed on.
        if (event->type() == QEvent::FocusIn && m_box)
            m_box->setChecked(true);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractButton> m_box;
};
} // namespace

void tickOnFocus(QWidget& field, QAbstractButton& box)
{
    field.installEventFilter(new FocusTicker(field, box));
}

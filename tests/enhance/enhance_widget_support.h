#pragma once
// What the dialog and connectivity tests share: a modal dialog answered from
// the event loop, and a wait that keeps the event loop turning.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs answer on the dialog of type Dialog that the next modal loop shows;
// reports whether one was shown. Gone with this object, so an answer never
// meant for it cannot reach a later test's dialog.
template <class Dialog>
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog&)> answer)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_shown = true;
            answer(*dialog);
        });
        m_timer.start(0);
    }
    bool shown() const { return m_shown; }

private:
    QTimer m_timer;
    bool m_shown = false;
};

// Turns the event loop until done says so or a minute has gone.
inline bool waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

// Types into a box as a user would: the old text selected and replaced.
inline void typeInto(QLineEdit& box, const QString& text)
{
    box.setFocus();
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, text);
}

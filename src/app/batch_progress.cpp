#include "batch_progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <limits>

int BatchProgressDialog::showDelayMs = 700;

BatchProgressDialog::BatchProgressDialog(const QString& title, QWidget* parent) : m_dialog(parent)
{
    m_dialog.setWindowTitle(title);
    // The other windows wait while the batch runs between its files.
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    m_dialog.setMinimumWidth(420);
    // The dialog never shows itself; beginFile decides.
    m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog.reset();
    m_running.start();
}

BatchProgress BatchProgressDialog::hook()
{
    return [this](qsizetype index, qsizetype total, const QString& path) { return beginFile(index, total, path); };
}

bool BatchProgressDialog::beginFile(qsizetype index, qsizetype total, const QString& path)
{
    if (index >= total) {
        // Over: the summary that follows stands alone (reset also stops
        // the timer that would show the dialog later).
        m_dialog.reset();
        m_dialog.hide();
        return false;
    }
    // A Cancel pressed while the last file was processed is waiting here.
    // Until the dialog shows, the user's keys and clicks wait instead: the
    // batch's windows must not start other commands or close under it.
    QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    if (m_dialog.wasCanceled())
        return false;
    m_dialog.setMaximum(int(total));
    m_dialog.setLabelText(QStringLiteral("Processing \"%1\" (%2 of %3)")
                              .arg(QFileInfo(path).fileName())
                              .arg(index + 1)
                              .arg(total));
    m_dialog.setValue(int(index));
    if (!m_dialog.isVisible() && m_running.elapsed() >= showDelayMs)
        m_dialog.show();
    return !m_dialog.wasCanceled();
}

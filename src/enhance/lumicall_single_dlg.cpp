#include "lumicall_single_dlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <system_error>

CLumicallSingleDlg::CLumicallSingleDlg(QString inputPath, QString outputFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_inputPath(std::move(inputPath)), m_outputFolder(std::move(outputFolder))
{
    setWindowTitle(QStringLiteral("Lumicall"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(new QLabel(QStringLiteral("Running Lumicall. Please wait a few seconds..."), this));
    setFixedSize(sizeHint());
}

CLumicallSingleDlg::~CLumicallSingleDlg()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CLumicallSingleDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        startJob();
    }
}

void CLumicallSingleDlg::startJob()
{
    try {
        m_worker = std::thread([this] {
            const int code = RunLumicallJob(m_inputPath, m_outputFolder, m_result, true);
            QMetaObject::invokeMethod(this, [this, code] { done(code); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // Without its worker the window would never close.
        showLumicallMessage(QStringLiteral("Lumicall runtime error."), MessageIcon::warning);
        QMetaObject::invokeMethod(this, [this] { done(-1); }, Qt::QueuedConnection);
    }
}

void CLumicallSingleDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

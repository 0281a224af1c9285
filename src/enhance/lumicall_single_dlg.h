#pragma once
// The please-wait window of a single-file job: no buttons, closed by the
// job's end only. Its worker runs the job; the window thread keeps
// painting meanwhile.
//
// Use: CLumicallSingleDlg wait(path, folder, parent); int code = wait.exec();

#include "lumicall_job.h"

#include <QDialog>
#include <thread>

class CLumicallSingleDlg : public QDialog {
public:
    CLumicallSingleDlg(QString inputPath, QString outputFolder, QWidget* parent = nullptr);
    ~CLumicallSingleDlg() override;

    // What the job reported; filled when exec() has returned a code of 0 or more.
    const LumicallResult& result() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    void startJob();

    QString m_inputPath;
    QString m_outputFolder;
    LumicallResult m_result;
    std::thread m_worker;
    bool m_started = false;
};

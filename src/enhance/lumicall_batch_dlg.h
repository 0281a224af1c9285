#pragma once
// "Lumicall Batch Process": a modeless window beside the main windows that
// runs a batch and lists the outcome of each file, with a progress bar, the
// estimate of the time left, and Stop and Close.
//
// The batch's workers post rows, progress and the end to the window; only
// the window thread touches its controls.

#include "lumicall_batch_run.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

class CLumicallBatchDlg : public QDialog {
public:
    // Starts the batch at once; the window is shown by the caller.
    CLumicallBatchDlg(const QStringList& files, const QString& outputDir, QWidget* parent = nullptr);
    ~CLumicallBatchDlg() override;

    // From creation until the last worker has ended.
    bool running() const { return m_run->running(); }
    const LumicallBatchRun& run() const { return *m_run; }
    QTableWidget* rows() const { return m_rows; }
    QLabel* textLine() const { return m_textLine; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }

    // The text line as the timer shows it now.
    void showEstimate();

protected:
    // Neither Escape nor the title bar's close ends a running batch.
    void reject() override;

private:
    void buildControls();
    LumicallBatchEvents postingEvents();
    void addRow(const LumicallResult& result);
    void onProgress();
    void onFinished();
    void onStop();
    void sizeColumns();

    QTableWidget* m_rows = nullptr;
    QLabel* m_textLine = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<LumicallBatchRun> m_run;
};

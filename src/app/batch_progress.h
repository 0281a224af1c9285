#pragma once
// The progress of a batch in the window: which file is being processed,
// and a Cancel that ends the batch once the current file is finished (a
// file is never left half written). A short batch ends before it shows.
// The dialog appears only between two files: shown while a question or an
// error of the batch is up, it would block that message under it.

#include "batch/batch_common.h"

#include <QElapsedTimer>
#include <QProgressDialog>

class BatchProgressDialog {
public:
    BatchProgressDialog(const QString& title, QWidget* parent);

    // The hook to hand to the batch.
    BatchProgress hook();
    QProgressDialog& dialog() { return m_dialog; }

    // How long a batch runs before the dialog shows, in milliseconds; 0
    // shows it at once.
    static int showDelayMs;

private:
    bool beginFile(qsizetype index, qsizetype total, const QString& path);

    QProgressDialog m_dialog;
    QElapsedTimer m_running;
};

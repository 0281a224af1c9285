#pragma once
// The Batch Conversion dialog: trace files chosen at once, with the target
// format ("Convert To:") and the trims beside the file list.

#include "batch/batch_convert.h"

#include <QFileDialog>
#include <optional>

class BatchTrimControls;
class QComboBox;

class CBatchConvertDlg : public QFileDialog {
public:
    explicit CBatchConvertDlg(QWidget* parent = nullptr);

    QComboBox* targetList() const { return m_target; } // 1011
    BatchTrimControls* trims() const { return m_trims; }
    ConversionTarget target() const;

    // Runs the dialog; on OK the settings take its values and the chosen
    // files come back. Cancel changes nothing.
    std::optional<QStringList> choose();

private:
    QComboBox* m_target = nullptr;
    BatchTrimControls* m_trims = nullptr;
};

// The Batch Conversion command: the dialog, then the batch with the
// window's overwrite question and progress.
void runBatchConversionCommand(QWidget* parent);

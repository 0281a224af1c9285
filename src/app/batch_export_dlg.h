#pragma once
// The Batch Export dialog: trace files chosen at once, with the format,
// its extension and layout, where names come from, "Export to one file"
// and the trims beside the file list.

#include <QFileDialog>
#include <optional>

class BatchTrimControls;
class ExportFormatControls;
class QCheckBox;
class QLineEdit;

class CBatchExportDlg : public QFileDialog {
public:
    explicit CBatchExportDlg(QWidget* parent = nullptr);

    ExportFormatControls* formatControls() const { return m_controls; }
    BatchTrimControls* trims() const { return m_trims; }
    QCheckBox* oneFileBox() const { return m_oneFile; }   // 109
    QLineEdit* oneFilePath() const { return m_oneFilePath; } // 110

    // Runs the dialog; on OK the settings and the one-file choice take its
    // values and the chosen files come back. Cancel changes nothing.
    std::optional<QStringList> choose();
    // Refuses "Export to one file" without a file name.
    void accept() override;

private:
    ExportFormatControls* m_controls = nullptr;
    BatchTrimControls* m_trims = nullptr;
    QCheckBox* m_oneFile = nullptr;
    QLineEdit* m_oneFilePath = nullptr;
};

// The Batch Export command: the dialog, then the batch with the window's
// overwrite questions and progress.
void runBatchExportCommand(QWidget* parent);

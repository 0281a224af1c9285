#pragma once
// "Select Files To Print": the file dialog of the batch commands (several
// files, the trace types, "Open Type", the folder of the most recent file)
// with the box "Print all as reverse-complement" below the file list.

#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QFileDialog;
class QWidget;

struct BatchPrintChoice {
    QStringList paths; // in the order the dialog returns them
    int filter = 1;    // 1-based, for "Open Type"
    bool reverseComplement = false;
};

class CBatchPrintDlg {
public:
    explicit CBatchPrintDlg(QWidget* parent);
    ~CBatchPrintDlg();
    CBatchPrintDlg(const CBatchPrintDlg&) = delete;
    CBatchPrintDlg& operator=(const CBatchPrintDlg&) = delete;

    QFileDialog& dialog() const { return *m_dialog; }
    QCheckBox& reverseBox() const { return *m_reverse; }

    // Runs the dialog; nullopt when it was cancelled or nothing was chosen.
    std::optional<BatchPrintChoice> exec();
    // What the dialog holds now, once it was accepted.
    BatchPrintChoice choice() const;

private:
    std::unique_ptr<QFileDialog> m_dialog;
    QCheckBox* m_reverse = nullptr;
};

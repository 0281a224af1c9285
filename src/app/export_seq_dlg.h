#pragma once
// The Export dialog: a save dialog listing the seven sequence formats, with
// "Append to existing file" and the Formatted Text layout below the file
// list. Confirming stores the choices and, unless appending, asks before an
// existing file is replaced.

#include <QFileDialog>

class ExportFormatControls;
class QCheckBox;
struct TraceRecord;

class CExportSeqDlg : public QFileDialog {
public:
    // proposedPath: the folder and name shown first; empty for none.
    explicit CExportSeqDlg(const QString& proposedPath, QWidget* parent = nullptr);

    ExportFormatControls* formatControls() const { return m_controls; }
    QCheckBox* appendBox() const { return m_append; } // 109
    // The name confirmed, with the format's extension put on.
    const QString& chosenPath() const { return m_chosen; }

    void accept() override;

private:
    void typeChosen(const QString& filter);

    ExportFormatControls* m_controls = nullptr;
    QCheckBox* m_append = nullptr;
    QString m_chosen;
};

// The Export command for a document whose file is at documentPath.
void runExportCommand(const TraceRecord& record, const QString& documentPath, QWidget* parent);
// Writes the export the dialog was confirmed for, with the settings it stored.
void exportChosenSequence(const TraceRecord& record, const QString& chosenPath);

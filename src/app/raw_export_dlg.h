#pragma once
// The trace data export dialog with its "Tab-Delimited Export" box: a save
// dialog for the Export Trace Data command, or an open dialog choosing
// many trace files for the batch form.

#include <QFileDialog>
#include <optional>

class QCheckBox;

class CRawExportDlg : public QFileDialog {
public:
    enum class Mode { save, openMany };

    // proposedPath (save mode): the folder and name shown first.
    CRawExportDlg(Mode mode, const QString& proposedPath, QWidget* parent = nullptr);

    QCheckBox* tabBox() const { return m_tabs; } // 101

    // Runs the dialog; on OK the tab flag takes the box's state and the
    // chosen files come back (in open mode "Open Type" takes the type).
    std::optional<QStringList> choose();

private:
    QCheckBox* m_tabs = nullptr;
};

struct TraceRecord;

// The Export Trace Data command for a document whose file is at documentPath.
void runTraceDataExportCommand(const TraceRecord& record, const QString& documentPath, QWidget* parent);
// The batch form: the dialog in open mode, then the batch under the wait
// cursor with the window's overwrite question and progress.
void runBatchTraceDataCommand(QWidget* parent);

/*
 * Runs the trace-data export dialog in its two modes. The constructor prepares either a save
 * dialog for one text file or the shared trace-files open dialog. It then adds the tab box, seeded
 * from the export session, and choose() writes the box back into the session. The single command
 * exports the document's record to the chosen file. The batch form passes the chosen files to
 * exportTraceDataFiles with progress and overwrite questions, then shows a summary.
 */
#include "raw_export_dlg.h"

#include "batch_progress.h"
#include "export_session.h"
#include "overwrite_dialog.h"
#include "trace_files_dialog.h"

#include "batch/batch_trace_data.h"
#include "export/export_paths.h"
#include "export/trace_data_writer.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCheckBox>

CRawExportDlg::CRawExportDlg(Mode mode, const QString& proposedPath, QWidget* parent) : QFileDialog(parent)
{
    if (mode == Mode::openMany) {
        prepareTraceFilesDialog(*this, {}, {});
    } else {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setDefaultSuffix(QStringLiteral("txt"));
        setNameFilter(QStringLiteral("Text (*.txt)"));
        setWindowTitle(QStringLiteral("Export Trace Data"));
        if (!proposedPath.isEmpty())
            selectFile(proposedPath);
    }
    m_tabs = new QCheckBox(QStringLiteral("&Tab-Delimited Export"));
    m_tabs->setChecked(exportSession().tabDelimited);
    addBottomPanel(*this, m_tabs);
}

std::optional<QStringList> CRawExportDlg::choose()
{
    // Cancel and an accept with no files both give nullopt, and neither the session's tab flag nor
    // "Open Type" changes.
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    exportSession().tabDelimited = m_tabs->isChecked();
    // The save mode sets AnyFile, so only a dialog in ExistingFiles mode stores its chosen type as
    // the next "Open Type".
    if (fileMode() == QFileDialog::ExistingFiles)
        settings::openType = chosenTraceFileType(*this);
    return selectedFiles();
}

void runTraceDataExportCommand(const TraceRecord& record, const QString& documentPath, QWidget* parent)
{
    CRawExportDlg dialog(CRawExportDlg::Mode::save,
                         documentPath.isEmpty() ? QString() : proposedTraceDataName(documentPath), parent);
    if (const std::optional<QStringList> chosen = dialog.choose())
        exportTraceData(record, chosen->front(), exportSession().tabDelimited);
}

void runBatchTraceDataCommand(QWidget* parent)
{
    CRawExportDlg dialog(CRawExportDlg::Mode::openMany, {}, parent);
    const std::optional<QStringList> files = dialog.choose();
    if (!files)
        return;
    OverwriteDialogPrompt prompt;
    BatchResult result;
    {
        BatchProgressDialog progress(QStringLiteral("Export Batch Trace Data"), parent);
        // The confirmation starts in the ask state, so the first existing output raises the
        // question.
        COverwriteConfirmation confirmation(&prompt, OverwriteState::ask);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = exportTraceDataFiles(*files, exportSession().tabDelimited, confirmation, progress.hook());
        QApplication::restoreOverrideCursor();
    }
    showBatchSummary(exportedMessage(result.count));
}

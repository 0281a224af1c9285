#include "batch_export_dlg.h"

#include "batch_progress.h"
#include "batch_trim_controls.h"
#include "export_format_controls.h"
#include "export_session.h"
#include "focus_ticks.h"
#include "overwrite_dialog.h"
#include "trace_files_dialog.h"

#include "batch/batch_export.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

CBatchExportDlg::CBatchExportDlg(QWidget* parent) : QFileDialog(parent)
{
    prepareTraceFilesDialog(*this, QStringLiteral("Select Files To Export"), QStringLiteral("Export"));
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    m_controls = new ExportFormatControls(ExportFormatControls::Kind::batch);
    m_oneFile = new QCheckBox(QStringLiteral("&Export to one file:"));
    m_oneFile->setChecked(exportSession().oneFile);
    m_oneFilePath = new QLineEdit(exportSession().oneFilePath);
    m_oneFilePath->setMaxLength(oneFilePathMaxLength);
    tickOnFocus(*m_oneFilePath, *m_oneFile);
    m_trims = new BatchTrimControls;
    column->addWidget(m_controls);
    column->addWidget(m_oneFile);
    column->addWidget(m_oneFilePath);
    column->addWidget(m_trims);
    column->addStretch();
    addSidePanel(*this, panel);
}

void CBatchExportDlg::accept()
{
    if (m_oneFile->isChecked() && m_oneFilePath->text().trimmed().isEmpty()) {
        uiServices().messageBox(QStringLiteral("Enter the name of the file to export to."), MessageIcon::warning);
        m_oneFilePath->setFocus();
        return;
    }
    QFileDialog::accept();
}

std::optional<QStringList> CBatchExportDlg::choose()
{
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    settings::openType = chosenTraceFileType(*this);
    m_controls->store();
    m_trims->store();
    exportSession().oneFile = m_oneFile->isChecked();
    exportSession().oneFilePath = m_oneFilePath->text();
    // A name without a folder goes beside the files it collects.
    m_oneFilePath->setText(QDir(directory()).absoluteFilePath(m_oneFilePath->text().trimmed()));
    return selectedFiles();
}

void runBatchExportCommand(QWidget* parent)
{
    CBatchExportDlg dialog(parent);
    const std::optional<QStringList> files = dialog.choose();
    if (!files)
        return;
    const ExportSession& session = exportSession();
    OverwriteDialogPrompt prompt;
    BatchProgressDialog progress(QStringLiteral("Batch Export"), parent);
    runBatchExport(*files, BatchExportSettings::fromSettings(),
                   session.oneFile ? std::optional<QString>(dialog.oneFilePath()->text()) : std::nullopt, prompt,
                   progress.hook());
}

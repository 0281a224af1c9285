/*
 * Runs the single-sequence Export as a save dialog whose type list picks the format, with the
 * append box and the shared format controls below it. Choosing a type only updates the controls.
 * accept stores the choices into the settings and the session, puts the format's extension on the
 * name and asks before a file is replaced. exportChosenSequence then writes from those stored
 * settings, so it must run after a confirmed accept, as runExportCommand does.
 */
#include "export_seq_dlg.h"

#include "export_format_controls.h"
#include "export_session.h"
#include "trace_files_dialog.h"

#include "batch/batch_overwrite.h"
#include "export/export_paths.h"
#include "export/sequence_export.h"
#include "platform/settings.h"
#include "platform/ui/qt_ui_services.h"
#include "platform/ui_services.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {
// One filter per format, in format order, so a filter's position in this list is its format
// number.
QStringList formatFilters()
{
    QStringList names;
    for (int32_t i = 0; i < exportFormatCount; ++i) {
        const ExportFormat format = ExportFormat(i);
        names.push_back(qtNameFilter({exportFileTypeName(format), QLatin1Char('*') + exportExtensionOf(format)}));
    }
    return names;
}

ExportFormat formatOfFilter(const QString& filter)
{
    // indexOf gives -1 for a filter not in the list, and that is raised to 0, the first format.
    return exportFormatFromValue(int32_t(std::max<qsizetype>(formatFilters().indexOf(filter), 0)));
}
} // namespace

CExportSeqDlg::CExportSeqDlg(const QString& proposedPath, QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Overwriting is asked about in accept, after the extension has been put on the name, so the
    // dialog's own question and its default suffix are turned off.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QString());
    setWindowTitle(QStringLiteral("Export"));

    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    m_append = new QCheckBox(QStringLiteral("&Append to existing file"));
    m_append->setChecked(exportSession().oneFile);
    m_controls = new ExportFormatControls(ExportFormatControls::Kind::single);
    column->addWidget(m_append);
    column->addWidget(m_controls);
    addBottomPanel(*this, panel);

    const QStringList filters = formatFilters();
    setNameFilters(filters);
    selectNameFilter(filters[int(m_controls->format())]);
    if (!proposedPath.isEmpty())
        selectFile(proposedPath);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) { typeChosen(filter); });
}

void CExportSeqDlg::typeChosen(const QString& filter)
{
    m_controls->setFormat(formatOfFilter(filter));
}

void CExportSeqDlg::accept()
{
    const QStringList files = selectedFiles();
    // A folder typed as the name is opened, as the dialog always does.
    if (files.isEmpty() || QFileInfo(files.front()).isDir()) {
        QFileDialog::accept();
        return;
    }
    // The format is read from the selected filter, not from the controls, and it is stored before
    // the path is built.
    const ExportFormat format = formatOfFilter(selectedNameFilter());
    m_controls->setFormat(format);
    m_controls->store();
    exportSession().oneFile = m_append->isChecked();
    const QString path = withExportExtension(files.front(), exportExtensionOf(format));
    // An append keeps what the file holds, so there is nothing to ask.
    if (!m_append->isChecked() && QFileInfo::exists(path) &&
        uiServices().messageBox(overwriteQuestion(QFileInfo(path).fileName()), MessageIcon::question,
                                MessageButtons::yesNo) != MessageAnswer::yes)
        return;
    // m_chosen is set only when a file name is confirmed, so it stays empty for a cancelled
    // dialog.
    m_chosen = path;
    QFileDialog::accept();
}

void exportChosenSequence(const TraceRecord& record, const QString& chosenPath)
{
    SequenceExportSettings chosen;
    chosen.format = exportFormatFromValue(settings::exportFormat);
    chosen.layout = {settings::exportBlock, settings::exportBPL, settings::exportNumbering};
    chosen.extension = settings::exportExtensions[size_t(chosen.format)];
    chosen.append = exportSession().oneFile;
    const SequenceExportResult result = exportSequence(record, chosenPath, chosen);
    // The layout the export used is stored back, so any change exportSequence made to it becomes
    // the setting.
    settings::exportBlock = result.layout.blockSize;
    settings::exportBPL = result.layout.blocksPerLine;
}

void runExportCommand(const TraceRecord& record, const QString& documentPath, QWidget* parent)
{
    // Without a document path no name is proposed.
    CExportSeqDlg dialog(documentPath.isEmpty() ? QString() : proposedSequenceExportName(documentPath), parent);
    if (dialog.exec() == QDialog::Accepted)
        exportChosenSequence(record, dialog.chosenPath());
}

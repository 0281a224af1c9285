#include "batch_convert_dlg.h"

#include "batch_progress.h"
#include "batch_trim_controls.h"
#include "overwrite_dialog.h"
#include "trace_files_dialog.h"

#include "platform/settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

CBatchConvertDlg::CBatchConvertDlg(QWidget* parent) : QFileDialog(parent)
{
    prepareTraceFilesDialog(*this, QStringLiteral("Select Files To Convert"), QStringLiteral("Convert"));
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    m_target = new QComboBox;
    m_target->addItems({QStringLiteral("ABI File"), QStringLiteral("SCF File")});
    m_target->setCurrentIndex(initialConversionTarget(settings::openType) == ConversionTarget::scf ? 1 : 0);
    form->addRow(QStringLiteral("Convert To:"), m_target);
    m_trims = new BatchTrimControls;
    column->addLayout(form);
    column->addWidget(m_trims);
    column->addStretch();
    addSidePanel(*this, panel);
}

ConversionTarget CBatchConvertDlg::target() const
{
    return m_target->currentIndex() == 1 ? ConversionTarget::scf : ConversionTarget::abif;
}

std::optional<QStringList> CBatchConvertDlg::choose()
{
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    settings::openType = chosenTraceFileType(*this);
    m_trims->store();
    return selectedFiles();
}

void runBatchConversionCommand(QWidget* parent)
{
    CBatchConvertDlg dialog(parent);
    const std::optional<QStringList> files = dialog.choose();
    if (!files)
        return;
    OverwriteDialogPrompt prompt;
    BatchProgressDialog progress(QStringLiteral("Batch Conversion"), parent);
    runBatchConversion(*files, dialog.target(), prompt, progress.hook());
}

#include "batch_print_dlg.h"

#include "trace_files_dialog.h"

#include <QCheckBox>
#include <QFileDialog>

CBatchPrintDlg::CBatchPrintDlg(QWidget* parent)
    : m_dialog(std::make_unique<QFileDialog>(parent))
{
    prepareTraceFilesDialog(*m_dialog, QStringLiteral("Select Files To Print"), QString());
    m_reverse = new QCheckBox(QStringLiteral("Print all as reverse-complement"));
    m_reverse->setObjectName(QStringLiteral("reverseComplement"));
    addBottomPanel(*m_dialog, m_reverse);
}

CBatchPrintDlg::~CBatchPrintDlg() = default;

BatchPrintChoice CBatchPrintDlg::choice() const
{
    return {m_dialog->selectedFiles(), chosenTraceFileType(*m_dialog), m_reverse->isChecked()};
}

std::optional<BatchPrintChoice> CBatchPrintDlg::exec()
{
    if (m_dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    BatchPrintChoice chosen = choice();
    if (chosen.paths.isEmpty())
        return std::nullopt;
    return chosen;
}

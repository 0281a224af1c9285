#include "batch_print_dlg.h"

#include "platform/ui/qt_ui_services.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

CBatchPrintDlg::CBatchPrintDlg(const OpenFileRequest& request, QWidget* parent)
    : m_dialog(makeOpenFileDialog(request))
{
    if (parent)
        m_dialog->setParent(parent, m_dialog->windowFlags());
    m_dialog->setWindowTitle(QStringLiteral("Select Files To Print"));
    m_dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    m_dialog->setDefaultSuffix(QString());
    m_reverse = new QCheckBox(QStringLiteral("Print all as reverse-complement"), m_dialog.get());
    m_reverse->setObjectName(QStringLiteral("reverseComplement"));
    // Qt's own dialog lays out its parts in a grid: the box goes in a row
    // of its own under the file list and the type list.
    if (auto* grid = qobject_cast<QGridLayout*>(m_dialog->layout()))
        grid->addWidget(m_reverse, grid->rowCount(), 0, 1, grid->columnCount());
}

CBatchPrintDlg::~CBatchPrintDlg() = default;

BatchPrintChoice CBatchPrintDlg::choice() const
{
    const int filter = int(m_dialog->nameFilters().indexOf(m_dialog->selectedNameFilter()));
    return {m_dialog->selectedFiles(), filter < 0 ? 1 : filter + 1, m_reverse->isChecked()};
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

#include "save_dlg.h"

#include "platform/ui/qt_ui_services.h"
#include "platform/ui_services.h"

#include <QApplication>
#include <QFileInfo>

TraceSaveFileDialog::TraceSaveFileDialog(CSaveDialog& rules, QWidget* parent) : QFileDialog(parent), m_rules(rules)
{
    // The overwrite question must be able to keep the dialog open, which
    // only Qt's own dialog allows.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QString());
    const SaveFileRequest request = rules.request();
    if (!request.folder.isEmpty())
        setDirectory(request.folder);
    QStringList filters;
    for (const FileDialogFilter& filter : request.filters)
        filters << qtNameFilter(filter);
    setNameFilters(filters);
    if (request.selectedFilter >= 1 && request.selectedFilter <= filters.size())
        selectNameFilter(filters[request.selectedFilter - 1]);
    if (!request.fileName.isEmpty())
        selectFile(request.fileName);
}

int32_t TraceSaveFileDialog::selectedType() const
{
    return int32_t(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void TraceSaveFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    if (QFileInfo(files.front()).isDir()) {
        QFileDialog::accept(); // opens the folder
        return;
    }
    m_choice = m_rules.confirm(files.front(), selectedType());
    if (m_choice) {
        QDialog::accept();
        return;
    }
    // Still open, on the name the user settled on. The dialog leaves the
    // name box alone while it has the focus, so the focus steps aside.
    const SaveFileRequest request = m_rules.request();
    QWidget* focused = focusWidget();
    if (focused)
        focused->clearFocus();
    setDirectory(request.folder);
    selectFile(request.fileName);
    if (focused)
        focused->setFocus();
}

std::optional<TraceSaveChoice> showTraceSaveDialog(CSaveDialog& rules)
{
    TraceSaveFileDialog dialog(rules, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

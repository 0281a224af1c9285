/*
 * Sets up a Qt file dialog for picking several trace files with the Open command's type list,
 * reads back the chosen type, and places extra panels on the dialog's grid. The type number is
 * found by matching the selected filter text against a freshly built list, so setting and reading
 * both see the same filter strings in the same order.
 */
#include "trace_files_dialog.h"

#include "open_files.h"
#include "tracora_app.h"

#include "platform/settings.h"
#include "platform/ui/qt_ui_services.h"

#include <QFileDialog>
#include <QGridLayout>
#include <algorithm>

namespace {
QStringList traceFileFilters()
{
    QStringList names;
    for (const FileDialogFilter& filter : openFileFilters())
        names.push_back(qtNameFilter(filter));
    return names;
}

QGridLayout* gridOf(QFileDialog& dialog)
{
    // Qt's own file dialog lays itself out on a grid; without it (a style
    // that changed that) the panel still lives in the dialog, unplaced.
    return qobject_cast<QGridLayout*>(dialog.layout());
}
} // namespace

void prepareTraceFilesDialog(QFileDialog& dialog, const QString& title, const QString& acceptLabel)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(QString());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!acceptLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    if (const CTracoraApp* app = CTracoraApp::instance()) {
        const QString folder = recentFilesFolder(app->recentFiles().files());
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
    }
    const QStringList names = traceFileFilters();
    dialog.setNameFilters(names);
    // settings::openType is 1-based; clamping keeps a stale value in range, so with four filters 0
    // selects the first and 9 selects the fourth.
    dialog.selectNameFilter(names[std::clamp(settings::openType, 1, int32_t(names.size())) - 1]);
}

int chosenTraceFileType(const QFileDialog& dialog)
{
    const qsizetype index = traceFileFilters().indexOf(dialog.selectedNameFilter());
    // A filter text not found in the list falls back to type 1.
    return index < 0 ? 1 : int(index) + 1;
}

void addSidePanel(QFileDialog& dialog, QWidget* panel)
{
    panel->setParent(&dialog);
    if (QGridLayout* grid = gridOf(dialog))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    // Room for the file list beside the panel.
    dialog.resize(std::max(dialog.width(), 940), std::max(dialog.height(), 520));
}

void addBottomPanel(QFileDialog& dialog, QWidget* panel)
{
    panel->setParent(&dialog);
    if (QGridLayout* grid = gridOf(dialog))
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount(), Qt::AlignLeft);
}

/*
 * Extends the Qt file dialog with an output-folder row. The constructor adds a line edit and a
 * browse button below the file list, browseForFolder fills the edit, and outputDir reads it back
 * cut to lumicallFolderMaxLength.
 */
#include "lumicall_select_dlg.h"

#include "lumicall_settings.h"

#include "platform/ui_services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CLumicallSelectDlg::CLumicallSelectDlg(QWidget* parent, const QString& startFolder, const QString& outputDir,
                                       const QString& recentFolder)
    : QFileDialog(parent, QStringLiteral("Select Files To Process with Lumicall"), startFolder),
      m_recentFolder(recentFolder)
{
    // The strip below the file list needs the dialog's own widgets.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({QStringLiteral("ABI Files (*.ab1)"), QStringLiteral("All Files (*)")});

    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    m_output = new QLineEdit(outputDir, strip);
    m_output->setMaxLength(int(lumicallFolderMaxLength));
    auto* browse = new QPushButton(QStringLiteral("..."), strip);
    browse->setAutoDefault(false);
    row->addWidget(m_output, 1);
    row->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &CLumicallSelectDlg::browseForFolder);

    // The strip is placed only when the dialog's layout is a grid; otherwise it stays parented to
    // the dialog but unplaced. The label and strip go below the existing rows and span every
    // column (span -1).
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int next = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Output folder (optional - default action is to move original "
                                                  "files to subfolder 'original')"),
                                   this),
                        next, 0, 1, -1);
        grid->addWidget(strip, next + 1, 0, 1, -1);
    }
}

QString CLumicallSelectDlg::outputDir() const
{
    return m_output->text().left(lumicallFolderMaxLength);
}

void CLumicallSelectDlg::browseForFolder()
{
    // An empty edit starts browsing in the recent folder. A cancelled choice leaves the edit as it
    // was.
    const QString start = m_output->text().isEmpty() ? m_recentFolder : m_output->text();
    if (const std::optional<QString> chosen = uiServices().folderDialog(QString(), start))
        m_output->setText(*chosen);
}

#pragma once
// "Select Files To Process with Lumicall": the open-file dialog with, below
// the file list, a strip for the output folder (empty: the originals move to
// the subfolder "original" and the enhanced traces take their place).

#include <QFileDialog>

class QLineEdit;

class CLumicallSelectDlg : public QFileDialog {
public:
    // startFolder: where the file list opens; recentFolder: where "..."
    // starts when the output folder box is empty.
    CLumicallSelectDlg(QWidget* parent, const QString& startFolder, const QString& outputDir,
                       const QString& recentFolder);

    // The output folder box, at most 259 characters.
    QString outputDir() const;
    QLineEdit* outputBox() const { return m_output; }

private:
    void browseForFolder();

    QLineEdit* m_output = nullptr;
    QString m_recentFolder;
};

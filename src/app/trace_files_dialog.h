#pragma once
// What the file dialogs of the batches have in common: many trace files
// chosen at once with the Open command's types, the type last used ("Open
// Type") selected, starting in the folder of the most recent file; and the
// place for a dialog's own controls beside or below the file list.

#include <QString>

class QFileDialog;
class QWidget;

// Open mode, several existing files, the type list of Open. Qt's own dialog
// (not the desktop's) so that extra controls can sit in it.
void prepareTraceFilesDialog(QFileDialog& dialog, const QString& title, const QString& acceptLabel);
// The 1-based number of the type left selected, for "Open Type".
int chosenTraceFileType(const QFileDialog& dialog);

// The dialog's own controls to the right of the file list, or below it.
void addSidePanel(QFileDialog& dialog, QWidget* panel);
void addBottomPanel(QFileDialog& dialog, QWidget* panel);

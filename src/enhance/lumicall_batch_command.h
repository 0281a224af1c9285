#pragma once
// "Batch Lumicall Enhance...": choose files and an output folder, then run
// them in the batch window. The program keeps the last batch window until
// the next batch replaces it, and does not end while it runs.

#include <QString>

class CLumicallBatchDlg;
class QWidget;

// recentFile: the most recently opened file, whose folder the dialogs
// start in when there is no remembered one.
void runLumicallBatchCommand(QWidget* parent, const QString& recentFile);

// The batch window of the last batch, or null.
CLumicallBatchDlg* lumicallBatchWindow();
// Shows the batch window for files (replacing any earlier one).
CLumicallBatchDlg* openLumicallBatchWindow(const QStringList& files, const QString& outputDir);

// The exit guard: false, after saying so and bringing the batch window to
// the front, while a batch runs.
bool lumicallBatchAllowsExit();

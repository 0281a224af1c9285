#pragma once
// The Open command's file types and the order in which chosen files open.

#include "platform/ui_services.h"

#include <QStringList>
#include <vector>

// The type list of the Open dialog, in the order "Open Type" counts (from 1).
std::vector<FileDialogFilter> openFileFilters();

// The Open dialog's request, which the batch file dialogs share: several
// files, the types above with "Open Type" chosen, and the folder of the most
// recent file (recentFiles first) when that folder exists.
OpenFileRequest openFilesRequest(const QStringList& recentFiles);

// The folder the file dialogs of Open and the batches start in: that of the
// most recent file (recent, most recent first) when it still exists; empty
// for the current folder.
QString recentFilesFolder(const QStringList& recent);

// Chosen files in the order they open: by file name without the folder,
// ignoring case (the first opens in the window the command came from).
QStringList openingOrder(QStringList paths);

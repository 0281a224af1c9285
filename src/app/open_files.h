#pragma once
// The Open command's file types and the order in which chosen files open.

#include "platform/ui_services.h"

#include <QStringList>
#include <vector>

// The type list of the Open dialog, in the order "Open Type" counts (from 1).
std::vector<FileDialogFilter> openFileFilters();

// Chosen files in the order they open: by file name without the folder,
// ignoring case (the first opens in the window the command came from).
QStringList openingOrder(QStringList paths);

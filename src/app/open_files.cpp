/*
 * Builds what the Open command needs: the dialog's type list, the request it starts from, and the
 * order in which chosen files open. openFilesRequest combines the filters, the saved "Open Type"
 * and the folder from recentFilesFolder, and openingOrder sorts whatever the dialog returns.
 */
#include "open_files.h"

#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

std::vector<FileDialogFilter> openFileFilters()
{
    return {
        {QStringLiteral("ABI Files (*.abi,*.ab1)"), QStringLiteral("*.abi;*.ab1")},
        {QStringLiteral("SCF Files (*.scf)"), QStringLiteral("*.scf")},
        {QStringLiteral("ZTR Files (*.ztr)"), QStringLiteral("*.ztr")},
        {QStringLiteral("ABI, SCF and ZTR Files (*.abi,*.ab1,*.scf,*.ztr)"),
         QStringLiteral("*.abi;*.ab1;*.scf;*.ztr")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*")},
    };
}

QString recentFilesFolder(const QStringList& recent)
{
    if (recent.isEmpty())
        return {};
    const QString folder = QFileInfo(recent.first()).absolutePath();
    return QDir(folder).exists() ? folder : QString();
}

OpenFileRequest openFilesRequest(const QStringList& recentFiles)
{
    OpenFileRequest request;
    request.filters = openFileFilters();
    // The saved type counts from 1, and the clamp keeps it within the five filters, so a stored 0
    // becomes 1 and a stored 9 becomes 5.
    request.selectedFilter = std::clamp(settings::openType, 1, int32_t(request.filters.size()));
    request.multiple = true;
    request.folder = recentFilesFolder(recentFiles);
    return request;
}

QStringList openingOrder(QStringList paths)
{
    // stable_sort keeps files whose names compare equal, such as "a/X.ab1" and "b/x.ab1", in the
    // order they were chosen.
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    return paths;
}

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

OpenFileRequest openFilesRequest(const QStringList& recentFiles)
{
    OpenFileRequest request;
    request.filters = openFileFilters();
    request.selectedFilter = std::clamp(settings::openType, 1, int32_t(request.filters.size()));
    request.multiple = true;
    if (!recentFiles.isEmpty()) {
        const QString folder = QFileInfo(recentFiles.first()).absolutePath();
        if (QDir(folder).exists())
            request.folder = folder;
    }
    return request;
}

QStringList openingOrder(QStringList paths)
{
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    return paths;
}

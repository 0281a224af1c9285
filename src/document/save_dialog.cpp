#include "save_dialog.h"

#include "platform/ui_services.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
SaveDialogView g_view;

QString extensionOf(int32_t type)
{
    return type == kSaveScf ? QStringLiteral(".scf") : QStringLiteral(".ab1");
}

SaveFileRequest requestFor(const QString& folder, const QString& fileName, int32_t type)
{
    SaveFileRequest request;
    request.folder = folder;
    request.fileName = fileName;
    request.filters = {{QStringLiteral("ABI File (*.ab1)"), QStringLiteral("*.ab1")},
                       {QStringLiteral("SCF File (*.scf)"), QStringLiteral("*.scf")}};
    request.selectedFilter = type;
    return request;
}

bool mayOverwrite(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString question = QStringLiteral("File \"%1\" already exists. Overwrite?").arg(path);
    return uiServices().messageBox(question, MessageIcon::warning, MessageButtons::okCancel) == MessageAnswer::ok;
}
} // namespace

QString proposedSaveName(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    const QString name = info.fileName();
    const QString suffix = info.suffix().toLower();
    const bool traceSuffix = suffix == QLatin1String("abi") || suffix == QLatin1String("ab1") ||
                             suffix == QLatin1String("scf") || suffix == QLatin1String("ztr");
    return traceSuffix ? name.left(name.size() - suffix.size() - 1) : name;
}

QString withSaveExtension(const QString& name, int32_t type)
{
    const QString extension = extensionOf(type);
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name.left(name.size() - extension.size()) + extension;
    return name + extension;
}

CSaveDialog::CSaveDialog(const QString& documentPath, int32_t initialType)
    : m_folder(documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absolutePath()),
      m_fileName(proposedSaveName(documentPath)),
      m_type(std::clamp<int32_t>(initialType, kSaveAbif, kSaveScf))
{
}

SaveFileRequest CSaveDialog::request() const
{
    return requestFor(m_folder, m_fileName, m_type);
}

std::optional<TraceSaveChoice> CSaveDialog::confirm(const QString& typedPath, int32_t type)
{
    m_type = std::clamp<int32_t>(type, kSaveAbif, kSaveScf);
    QFileInfo chosen(typedPath);
    if (chosen.isRelative() && !m_folder.isEmpty())
        chosen = QFileInfo(QDir(m_folder), typedPath);
    if (typedPath.isEmpty() || chosen.fileName().isEmpty())
        return std::nullopt; // a folder, not a file name
    const QString path = QDir::cleanPath(chosen.absolutePath() + QLatin1Char('/') +
                                         withSaveExtension(chosen.fileName(), m_type));
    // Should the user refuse, the dialog stays open on the name settled on.
    m_folder = QFileInfo(path).absolutePath();
    m_fileName = QFileInfo(path).fileName();
    if (!mayOverwrite(path))
        return std::nullopt;
    return TraceSaveChoice{path, m_type};
}

std::optional<TraceSaveChoice> CSaveDialog::DoModal()
{
    if (g_view)
        return g_view(*this);
    for (;;) {
        const std::optional<SaveFileChoice> answer = uiServices().saveFileDialog(request());
        if (!answer || answer->path.isEmpty())
            return std::nullopt;
        if (const std::optional<TraceSaveChoice> choice = confirm(answer->path, answer->filter))
            return choice;
    }
}

ScopedSaveDialogView::ScopedSaveDialogView(SaveDialogView view) : m_previous(std::move(g_view))
{
    g_view = std::move(view);
}

ScopedSaveDialogView::~ScopedSaveDialogView()
{
    g_view = std::move(m_previous);
}

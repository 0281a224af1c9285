#include "export_paths.h"

namespace {
// Index of the dot that starts the file name's last extension, or -1. A dot
// in a folder name or at the start of a hidden file's name does not count.
qsizetype lastExtensionDot(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > nameStart ? dot : -1;
}
} // namespace

bool isTraceExtension(const QString& suffix)
{
    for (const char* known : {"abi", "ab1", "scf", "ztr"})
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString withoutTraceExtension(const QString& path)
{
    const qsizetype dot = lastExtensionDot(path);
    if (dot < 0 || !isTraceExtension(path.mid(dot + 1)))
        return path;
    return path.left(dot);
}

QString withExportExtension(const QString& path, const QString& extension)
{
    const qsizetype dot = lastExtensionDot(path);
    if (dot >= 0 && path.mid(dot).compare(extension, Qt::CaseInsensitive) == 0)
        return path.left(dot) + extension;
    return path + extension;
}

QString proposedSequenceExportName(const QString& documentPath)
{
    return withoutTraceExtension(documentPath);
}

QString proposedTraceDataName(const QString& documentPath)
{
    const QString name = withoutTraceExtension(documentPath);
    if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".txt");
}

/*
 * Loads icons from the built-in resources under ":/tracora/icons/" and gives an empty icon when
 * the SVG is missing.
 */
#include "program_icon.h"

#include <QFile>

namespace {
QIcon iconFile(const QString& name)
{
    const QString path = QStringLiteral(":/tracora/icons/%1.svg").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
} // namespace

QIcon programIcon()
{
    return iconFile(QStringLiteral("tracora"));
}

QIcon toolbarIcon(const QString& name)
{
    return iconFile(name);
}

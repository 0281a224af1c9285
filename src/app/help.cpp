/*
 * Looks for the help contents page beside the program, then in the installed help folder, and
 * hands the first one found to the desktop's browser as a local file URL.
 */
#include "help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#ifndef TRACORA_HELP_DIR
#define TRACORA_HELP_DIR "/usr/local/share/tracora/help"
#endif

namespace {
const QString indexPage = QStringLiteral("index.html");
}

QString helpIndexPath(const QString& programFolder)
{
    // The first folder holding the page as a regular file wins.
    for (const QString& folder : {programFolder + QStringLiteral("/help"), QStringLiteral(TRACORA_HELP_DIR)}) {
        const QString path = folder + QLatin1Char('/') + indexPage;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool showHelp()
{
    const QString path = helpIndexPath(QCoreApplication::applicationDirPath());
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

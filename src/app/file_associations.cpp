/*
 * Registers this program with the freedesktop shell and sets or gives back its trace file types.
 * Every function takes an XdgFolders, so all paths come from one set of folders. Associating reads
 * the mimeapps.list files in the shell's order to find the current default, but writes only the
 * user's list. Registering writes the desktop file, MIME package and icon under the data home,
 * each only when its bytes differ. notifyShell asks for the caches to be rebuilt, and
 * uninstallAssociations calls it itself.
 */
#include "file_associations.h"

#include "mime_apps_list.h"

#include "platform/safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString mimeAppsName = QStringLiteral("mimeapps.list");
const QString mimePackageName = QStringLiteral("tracora.xml");
const QString iconName = QStringLiteral("tracora.svg");

// An unset, empty or relative value is ignored and the fallback is used, as the XDG base directory
// rules require.
QString environmentFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : fallback;
}

QStringList environmentFolders(const char* name, const QStringList& fallback)
{
    QStringList folders;
    // Empty and relative entries are dropped, so "share::/opt/share" gives just /opt/share. When
    // nothing is left, the fallback list is used.
    for (const QString& folder : qEnvironmentVariable(name).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    return folders.isEmpty() ? fallback : folders;
}

QString userMimeAppsPath(const XdgFolders& xdg)
{
    return xdg.configHome + QLatin1Char('/') + mimeAppsName;
}

// The mimeapps.list files in the order the shell consults them.
QStringList mimeAppsPaths(const XdgFolders& xdg)
{
    QStringList paths{userMimeAppsPath(xdg)};
    for (const QString& folder : xdg.configDirs)
        paths << folder + QLatin1Char('/') + mimeAppsName;
    paths << xdg.dataHome + QStringLiteral("/applications/") + mimeAppsName;
    for (const QString& folder : xdg.dataDirs)
        paths << folder + QStringLiteral("/applications/") + mimeAppsName;
    return paths;
}

bool isInstalledDesktopFile(const XdgFolders& xdg, const QString& desktopId)
{
    // An id with a slash is not a plain file name in an applications folder, so it never counts.
    if (desktopId.contains(QLatin1Char('/')))
        return false;
    if (QFileInfo::exists(xdg.dataHome + QStringLiteral("/applications/") + desktopId))
        return true;
    for (const QString& folder : xdg.dataDirs) {
        if (QFileInfo::exists(folder + QStringLiteral("/applications/") + desktopId))
            return true;
    }
    return false;
}

QString userDesktopFilePath(const XdgFolders& xdg)
{
    return xdg.dataHome + QStringLiteral("/applications/") + desktopFileId;
}

QString userMimePackagePath(const XdgFolders& xdg)
{
    return xdg.dataHome + QStringLiteral("/mime/packages/") + mimePackageName;
}

QString userIconPath(const XdgFolders& xdg)
{
    return xdg.dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + iconName;
}

// The installed program is the one beside a system folder that holds the
// installed desktop file: <prefix>/bin/tracora for <prefix>/share.
bool isInstalledProgram(const XdgFolders& xdg, const QString& programPath)
{
    // canonicalFilePath resolves links and is empty for a missing file, so the empty check below
    // stops a missing program from matching a missing install.
    const QString program = QFileInfo(programPath).canonicalFilePath();
    for (const QString& folder : xdg.dataDirs) {
        // For the folder /usr/share this is the tracora program in /usr/bin. The match also needs
        // that folder's desktop file.
        const QString installed = QFileInfo(folder + QStringLiteral("/../bin/tracora")).canonicalFilePath();
        if (!installed.isEmpty() && installed == program
            && QFileInfo::exists(folder + QStringLiteral("/applications/") + desktopFileId))
            return true;
    }
    return false;
}

QByteArray resourceBytes(const QString& name)
{
    QFile file(name);
    // A resource that cannot be opened gives empty bytes, which writeIfDifferent refuses, so a
    // missing resource never empties a file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeIfDifferent(const QString& path, const QByteArray& bytes)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return false;
    current.close();
    // An empty payload or a folder that cannot be made writes nothing and reports no change.
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    try {
        replaceFile(path, bytes);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

// A desktop file's Exec argument. A path with a character the Exec line
// reserves is quoted, with the characters quoting reserves escaped, and its
// backslashes then doubled as every string value needs; "%" is doubled so
// it is not read as a field code.
QString execArgument(const QString& path)
{
    // Trace: /opt/x$y has $, so it is quoted. The loop gives /opt/x\$y, doubling gives /opt/x\\$y,
    // and the result is "/opt/x\\$y" with its quotes. /opt/50%/t has no reserved character, so
    // only % is doubled, giving /opt/50%%/t.
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes = std::any_of(path.begin(), path.end(), [&](QChar c) { return reserved.contains(c); });
    QString argument;
    for (const QChar c : path) {
        if (needsQuotes && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            argument += QLatin1Char('\\');
        argument += c;
    }
    // Doubling runs after the escaping loop, so the backslashes that the loop added are doubled
    // too.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return needsQuotes ? QLatin1Char('"') + argument + QLatin1Char('"') : argument;
}

void startIfPresent(const QString& program, const QString& folder)
{
    // A missing cache folder or a tool that is not on PATH is skipped quietly, and startDetached
    // does not wait for the tool.
    if (!QFileInfo::exists(folder))
        return;
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty())
        QProcess::startDetached(path, {folder});
}

// The extensions that uninstalling gives back. .abi and .ab1 share one MIME type.
const QStringList allTraceExtensions{QStringLiteral(".abi"), QStringLiteral(".ab1"), QStringLiteral(".scf"),
                                     QStringLiteral(".ztr")};
} // namespace

XdgFolders XdgFolders::fromEnvironment()
{
    const QString home = QDir::homePath();
    XdgFolders xdg;
    xdg.dataHome = environmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    xdg.configHome = environmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    xdg.dataDirs = environmentFolders("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    xdg.configDirs = environmentFolders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    return xdg;
}

QString traceMimeType(const QString& extension)
{
    // Matching ignores case, so ".AB1" and ".ab1" give the same type.
    const QString ext = extension.toLower();
    if (ext == QLatin1String(".ab1") || ext == QLatin1String(".abi"))
        return QStringLiteral("application/x-abif-trace");
    if (ext == QLatin1String(".scf"))
        return QStringLiteral("application/x-scf-trace");
    if (ext == QLatin1String(".ztr"))
        return QStringLiteral("application/x-ztr-trace");
    return {};
}

int32_t associationBit(const QString& extension)
{
    // .abi has no bit of its own, so recordAssociation leaves the bits unchanged for it.
    const QString ext = extension.toLower();
    if (ext == QLatin1String(".ab1"))
        return 1;
    if (ext == QLatin1String(".scf"))
        return 2;
    if (ext == QLatin1String(".ztr"))
        return 8;
    return 0;
}

QString defaultApplication(const XdgFolders& xdg, const QString& mimeType)
{
    for (const QString& path : mimeAppsPaths(xdg)) {
        const std::optional<MimeAppsList> list = MimeAppsList::read(path);
        if (!list)
            continue;
        for (const QString& id : list->defaults(mimeType)) {
            // Ids whose desktop file is not installed are skipped, so a stale entry does not hide
            // a later valid one.
            if (isInstalledDesktopFile(xdg, id))
                return id;
        }
    }
    return {};
}

AssociationResult associateExtension(const XdgFolders& xdg, const QString& extension, AssociationForm form)
{
    const QString mimeType = traceMimeType(extension);
    if (mimeType.isEmpty())
        return AssociationResult::failed;
    const QString current = defaultApplication(xdg, mimeType);
    // When this program is already the default, associated is reported without writing anything.
    if (current == desktopFileId)
        return AssociationResult::associated;
    if (!current.isEmpty() && form == AssociationForm::gentle)
        return AssociationResult::otherProgram;
    std::optional<MimeAppsList> list = MimeAppsList::read(userMimeAppsPath(xdg));
    if (!list)
        return AssociationResult::failed;
    // The type's defaults in the user's list are set to this program alone.
    list->setDefaults(mimeType, {desktopFileId});
    return list->write(userMimeAppsPath(xdg)) ? AssociationResult::associated : AssociationResult::failed;
}

bool removeAssociation(const XdgFolders& xdg, const QString& extension)
{
    const QString mimeType = traceMimeType(extension);
    std::optional<MimeAppsList> list = MimeAppsList::read(userMimeAppsPath(xdg));
    // An unknown extension or an unreadable list reports failure before anything is written.
    if (mimeType.isEmpty() || !list)
        return false;
    QStringList ids = list->defaults(mimeType);
    // When this program is not named first, there is nothing to give back. That counts as success
    // and the file is left untouched.
    if (ids.isEmpty() || ids.first() != desktopFileId)
        return true;
    // Every copy of this program's id is removed, so [its id, other.desktop] becomes
    // [other.desktop].
    ids.removeAll(desktopFileId);
    list->setDefaults(mimeType, ids);
    return list->write(userMimeAppsPath(xdg));
}

void recordAssociation(int32_t& filesAssocs, const QString& extension, AssociationResult result)
{
    const int32_t bit = associationBit(extension);
    // failed matches neither branch, so the bit stays as it was.
    if (result == AssociationResult::associated)
        filesAssocs |= bit;
    else if (result == AssociationResult::otherProgram)
        filesAssocs &= ~bit;
}

bool associateOnFirstRun(const XdgFolders& xdg, int32_t& filesAssocs)
{
    bool changed = false;
    for (const QString& extension : {QStringLiteral(".ab1"), QStringLiteral(".ztr")}) {
        const AssociationResult result = associateExtension(xdg, extension, AssociationForm::gentle);
        recordAssociation(filesAssocs, extension, result);
        // An extension that was already associated also counts, since associateExtension reports
        // it the same way.
        changed |= result == AssociationResult::associated;
    }
    return changed;
}

bool registerFileTypes(const XdgFolders& xdg, const QString& programPath)
{
    // The installed program's files are already in the system folders, so none are copied for it.
    if (isInstalledProgram(xdg, programPath))
        return false;
    // |= still runs all three writes after the first one reports a change.
    bool changed = writeIfDifferent(userDesktopFilePath(xdg), desktopEntryText(programPath).toUtf8());
    changed |= writeIfDifferent(userMimePackagePath(xdg), resourceBytes(QStringLiteral(":/tracora/mime/tracora.xml")));
    changed |= writeIfDifferent(userIconPath(xdg), resourceBytes(QStringLiteral(":/tracora/icons/tracora.svg")));
    return changed;
}

void uninstallAssociations(const XdgFolders& xdg)
{
    // The results are ignored, so every type and every file is tried regardless.
    for (const QString& extension : allTraceExtensions)
        removeAssociation(xdg, extension);
    QFile::remove(userDesktopFilePath(xdg));
    QFile::remove(userMimePackagePath(xdg));
    QFile::remove(userIconPath(xdg));
    notifyShell(xdg);
}

void notifyShell(const XdgFolders& xdg)
{
    startIfPresent(QStringLiteral("update-mime-database"), xdg.dataHome + QStringLiteral("/mime"));
    startIfPresent(QStringLiteral("update-desktop-database"), xdg.dataHome + QStringLiteral("/applications"));
}

QString desktopEntryText(const QString& programPath)
{
    // The installed desktop file is made from the same template.
    QString text = QString::fromUtf8(resourceBytes(QStringLiteral(":/tracora/tracora.desktop.in")));
    // The placeholder takes the escaped program path. A missing template gives empty text, which
    // writeIfDifferent will not write.
    return text.replace(QStringLiteral("@TRACORA_EXEC@"), execArgument(programPath));
}

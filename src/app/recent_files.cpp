/*
 * Keeps the recent-file list. add moves a path to the front without making a duplicate and trims
 * the list to recentFileCount. openAt drops an entry whose open failed, and load and save map the
 * list onto the profile entries from File1 on. Paths are compared after they are made absolute and
 * cleaned, so "a/../b.ab1" and "b.ab1" name one entry.
 */
#include "recent_files.h"

#include "platform/profile_store.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Entries name the same file when their absolute, cleaned paths agree.
QString normalised(const QString& path)
{
    // A relative path resolves against the current folder at the moment of the comparison.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

qsizetype indexOf(const QStringList& files, const QString& path)
{
    const QString wanted = normalised(path);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (normalised(files[i]) == wanted)
            return i;
    }
    // Returns -1 when no entry names the same file.
    return -1;
}

QString shortened(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const QString name = QFileInfo(path).fileName();
    // The search starts at position 1 to skip a leading slash, so "/home/u/x/y.ab1" splits after
    // "/home/".
    const qsizetype firstSlash = path.indexOf(QLatin1Char('/'), 1);
    if (firstSlash > 0) {
        // For example, "/home/" + ".../" + "y.ab1" gives "/home/.../y.ab1". When even that is too
        // long, the file name alone comes back, however long it is.
        const QString abbreviated = path.left(firstSlash + 1) + QStringLiteral(".../") + name;
        if (abbreviated.size() <= maxLength)
            return abbreviated;
    }
    return name;
}
} // namespace

QString recentFileEntryName(int index)
{
    // Index 0 gives "File1" and index 7 gives "File8".
    return QStringLiteral("File%1").arg(index + 1);
}

void RecentFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing the path first means a path added again moves to the front instead of appearing
    // twice.
    remove(path);
    m_files.prepend(path);
    while (m_files.size() > recentFileCount)
        m_files.removeLast();
}

void RecentFiles::remove(const QString& path)
{
    const qsizetype at = indexOf(m_files, path);
    if (at >= 0)
        m_files.removeAt(at);
}

RecentOpenResult RecentFiles::openAt(int index, const std::function<RecentOpenResult(const QString&)>& open)
{
    if (index < 0 || index >= m_files.size())
        return RecentOpenResult::failed;
    // The path is copied because remove below changes m_files.
    const QString path = m_files[index];
    const RecentOpenResult result = open(path);
    // A refused open leaves the entry where it is.
    if (result == RecentOpenResult::failed)
        remove(path);
    return result;
}

QString RecentFiles::menuText(int index) const
{
    if (index < 0 || index >= m_files.size())
        return {};
    return shortened(m_files[index], recentFileMenuLength);
}

void RecentFiles::load(const CProfileStore& store)
{
    m_files.clear();
    for (int i = 0; i < recentFileCount; ++i) {
        const std::optional<QString> path = store.text(recentFileSection, recentFileEntryName(i));
        // Missing and empty entries and repeats of the same file are skipped, so gaps in the
        // profile close up.
        if (path && !path->isEmpty() && indexOf(m_files, *path) < 0)
            m_files << *path;
    }
}

void RecentFiles::save(CProfileStore& store) const
{
    // The empty strings overwrite entries left over from an earlier, longer list.
    for (int i = 0; i < recentFileCount; ++i)
        store.WriteProfileString(recentFileSection, recentFileEntryName(i), i < m_files.size() ? m_files[i] : QString());
}

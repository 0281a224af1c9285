#pragma once
// The list of recently used files shown in the File menu: at most 8 paths,
// the most recent first, kept in the profile section "Recent File List" as
// "File1" … "File8".
//
// Use:
//   RecentFiles recent;
//   recent.load(store);                   // at start-up
//   recent.add(path);                     // after every open that counts
//   recent.openAt(index, [&](const QString& path) { return openInWindow(path); });
//   recent.save(store);                   // at exit
//   menu texts: recent.menuText(index)

#include <QString>
#include <QStringList>
#include <functional>

class CProfileStore;

inline const QString recentFileSection = QStringLiteral("Recent File List");
constexpr int recentFileCount = 8;
// Menu entries show at most this many characters of a path.
constexpr int recentFileMenuLength = 30;

// How an open of a recent file ended.
enum class RecentOpenResult { opened, failed, refused };

class RecentFiles {
public:
    const QStringList& files() const { return m_files; }

    // Puts path first; an entry already in the list moves up instead of
    // appearing twice, and the oldest falls off past 8.
    void add(const QString& path);
    void remove(const QString& path);

    // Opens the entry at index with open. An open that failed (not one the
    // user refused at the save prompt) takes the entry off the list.
    RecentOpenResult openAt(int index, const std::function<RecentOpenResult(const QString&)>& open);

    // The entry's menu text: the path when short enough, otherwise its
    // first folder, "..." and the file name, or the file name alone.
    QString menuText(int index) const;

    void load(const CProfileStore& store);
    // Writes all 8 names; the unused ones empty.
    void save(CProfileStore& store) const;

private:
    QStringList m_files;
};

// The profile name of entry index (counting from 0): "File1" … "File8".
QString recentFileEntryName(int index);

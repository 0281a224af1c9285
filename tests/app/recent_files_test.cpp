/*
 * Tests RecentFiles as a most-recent-first list of paths. The list is built by adding paths oldest
 * first and holds at most eight entries. Re-adding a file moves it to the top, and only a failed
 * open removes an entry. The list is saved to and loaded from a profile section as File1 to File8,
 * and its menu texts are shortened. The helpers build fixture paths under "/t/" that never exist
 * on disk.
 */
#include "app/recent_files.h"

#include "platform/profile_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Prefixes each name with "/t/", so {"a", "b"} becomes "/t/a", "/t/b".
QStringList paths(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QStringLiteral("/t/%1").arg(QLatin1String(name));
    return list;
}

// Adds in the given order, so the last element ends up first in files().
RecentFiles listOf(const QStringList& oldestFirst)
{
    RecentFiles recent;
    for (const QString& path : oldestFirst)
        recent.add(path);
    return recent;
}
} // namespace

TEST(RecentFiles, KeepsEightMostRecentFirst)
{
    // Nine adds into an eight-entry list: "/t/1", added first, is expected to fall off the end.
    const RecentFiles recent = listOf(paths({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(recent.files(), paths({"9", "8", "7", "6", "5", "4", "3", "2"}));
}

TEST(RecentFiles, ReopenedFileMovesToTheTopInsteadOfAppearingTwice)
{
    RecentFiles recent = listOf(paths({"a", "b", "c"}));
    // "/t/x/../a" names the same file as "/t/a", so the old entry is expected to go and the new
    // spelling to sit on top; the count stays three.
    recent.add(QStringLiteral("/t/x/../a"));
    EXPECT_EQ(recent.files(), (QStringList{QStringLiteral("/t/x/../a"), QStringLiteral("/t/c"), QStringLiteral("/t/b")}));
}

TEST(RecentFiles, OnlyAFailedOpenRemovesTheEntry)
{
    const struct {
        const char* name;
        RecentOpenResult result;
        QStringList after;
    } cases[] = {
        {"opened", RecentOpenResult::opened, paths({"c", "b", "a"})},
        {"save prompt refused", RecentOpenResult::refused, paths({"c", "b", "a"})},
        {"failed", RecentOpenResult::failed, paths({"c", "a"})},
    };
    for (const auto& c : cases) {
        RecentFiles recent = listOf(paths({"a", "b", "c"}));
        QString asked;
        // files() is c, b, a here, so index 1 is "/t/b"; the callback gets that path and its
        // answer becomes openAt's result. A refused save prompt keeps the entry, and only failed
        // drops it.
        const RecentOpenResult result = recent.openAt(1, [&](const QString& path) {
            asked = path;
            return c.result;
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(asked, QStringLiteral("/t/b")) << c.name;
        EXPECT_EQ(recent.files(), c.after) << c.name;
    }
}

TEST(RecentFiles, StoredAsFileOneToEightInTheirSection)
{
    QTemporaryDir folder;
    const QString profile = folder.filePath(QStringLiteral("Tracora.conf"));
    {
        CProfileStore store(profile);
        listOf(paths({"a", "b"})).save(store);
        ASSERT_TRUE(store.flush());
    }
    CProfileStore store(profile);
    // Most recent is File1; an unused key such as File3 reads back as an empty string.
    EXPECT_EQ(store.text(QStringLiteral("Recent File List"), QStringLiteral("File1")), QStringLiteral("/t/b"));
    EXPECT_EQ(store.text(QStringLiteral("Recent File List"), QStringLiteral("File2")), QStringLiteral("/t/a"));
    EXPECT_EQ(store.text(QStringLiteral("Recent File List"), QStringLiteral("File3")), QString());
    RecentFiles loaded;
    loaded.load(store);
    EXPECT_EQ(loaded.files(), paths({"b", "a"}));
}

TEST(RecentFiles, LoadSkipsEmptyAndRepeatedEntries)
{
    QTemporaryDir folder;
    CProfileStore store(folder.filePath(QStringLiteral("Tracora.conf")));
    // File2 is empty and File3 repeats File1; both are expected to be skipped, while File4 is
    // still read after the gap.
    store.WriteProfileString(recentFileSection, QStringLiteral("File1"), QStringLiteral("/t/a"));
    store.WriteProfileString(recentFileSection, QStringLiteral("File2"), QString());
    store.WriteProfileString(recentFileSection, QStringLiteral("File3"), QStringLiteral("/t/a"));
    store.WriteProfileString(recentFileSection, QStringLiteral("File4"), QStringLiteral("/t/b"));
    // File9 lies beyond the eight keys, and "/t/c" is expected not to load.
    store.WriteProfileString(recentFileSection, QStringLiteral("File9"), QStringLiteral("/t/c"));
    RecentFiles recent;
    recent.load(store);
    EXPECT_EQ(recent.files(), paths({"a", "b"}));
}

TEST(RecentFiles, MenuTextsAreShortenedToThirtyCharacters)
{
    const RecentFiles recent = listOf({QStringLiteral("/home/someone/projects/2024/plate7/sample-a.ab1"),
                                       QStringLiteral("/a/very-long-folder-name/a-file-name-too-long-for-any-menu.ab1"),
                                       QStringLiteral("/t/short.ab1")});
    // Index 0 is the last added path, which is short enough to stay whole.
    EXPECT_EQ(recent.menuText(0), QStringLiteral("/t/short.ab1"));
    // When even the file name is over thirty characters, only the name is expected.
    EXPECT_EQ(recent.menuText(1), QStringLiteral("a-file-name-too-long-for-any-menu.ab1"));
    // Otherwise the first folder and the file name are kept with "..." between them. An index past
    // the end gives an empty string.
    EXPECT_EQ(recent.menuText(2), QStringLiteral("/home/.../sample-a.ab1"));
    EXPECT_EQ(recent.menuText(3), QString());
}

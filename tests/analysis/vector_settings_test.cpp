#include "analysis/vector_settings.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Unregisters the library when the test ends, whatever happens.
struct RegisteredLibrary {
    RegisteredLibrary(CVectorSeqs& library, const QStringList& folders, const QString& saveFolder)
    {
        registerVectorLibrarySettings(library, folders, saveFolder);
    }
    ~RegisteredLibrary() { registerSettingsPart(SettingsPart::vectorLibrary, {}, {}); }
};

TEST(VectorLibrarySettings, LoadedWithTheSettingsFromOldValuesAndSavedAtExit)
{
    QTemporaryDir dir;
    const QString profile = dir.path() + u"/Tracora.conf"_s;
    {
        QFile file(profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This version's colours are there, so only the vector values are old.
        file.write("[Settings]\nG%20colorref=0\nVector5=ACGTACGTAAAC\nVector31=GGGTTTCCCAAA\n"
                   "Vector3=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
    }
    const QString user = dir.path() + u"/user/Tracora"_s;
    const QString program = dir.path() + u"/program"_s;
    CVectorSeqs library;
    RegisteredLibrary registered(library, {user, program}, user);
    {
        CProfileStore store(profile);
        LoadSettings(store, SettingsEnvironment{1600, 25});
    }
    ASSERT_EQ(library.entries().size(), 2u);
    EXPECT_EQ(library.entries()[0].description, u"Vector5_0"_s);
    EXPECT_EQ(library.entries()[0].sequence, "ACGTACGTAAAC");
    EXPECT_EQ(library.entries()[0].location, kVectorAt5Prime);
    // "Vector3" is a number, not a text: not taken.
    EXPECT_EQ(library.entries()[1].description, u"Vector3_1"_s);
    EXPECT_EQ(library.entries()[1].location, kVectorAt3Prime);

    library.add(VectorEntry{-1, u"Added"_s, "TTTTAAAACCCC", true, false, kVectorAt3Prime});
    {
        CProfileStore store(profile);
        SaveSettings(store);
    }
    ASSERT_TRUE(QFile::exists(QDir(user).filePath(u"Tracora.vs"_s)));
    EXPECT_EQ(loadVectorLibrary({user}, {}).entries(), library.entries());

    // Next start: the user's file wins over the old values.
    library = CVectorSeqs();
    {
        CProfileStore store(profile);
        LoadSettings(store, SettingsEnvironment{1600, 25});
    }
    EXPECT_EQ(library.entries().size(), 3u);
}

} // namespace

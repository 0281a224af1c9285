#include "blast/blast_addresses.h"
#include "blast/blast_settings.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A profile file with the given content in a temporary folder.
class Profile {
public:
    explicit Profile(const QByteArray& content) : m_path(m_dir.path() + u"/Tracora.conf"_s)
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

BlastSettings loadFrom(const QByteArray& content, bool legacyOpened)
{
    const Profile profile(content);
    CProfileStore store(profile.path());
    return loadBlastSettings(SettingsLoadContext{store, legacyOpened});
}

void expectDefaults(const BlastSettings& s)
{
    EXPECT_EQ(s.blastUrl, defaultBlastUrl());
    EXPECT_EQ(s.blastProgram, 0);
    EXPECT_EQ(s.blastDatabase, u"nr"_s);
    EXPECT_EQ(s.blastExpect, QString());
    EXPECT_TRUE(s.blastBrowser);
    EXPECT_EQ(s.blastWordSize, 1);
    EXPECT_EQ(s.blastGapCosts, 1);
    EXPECT_EQ(s.blastMatrix, 4);
    EXPECT_TRUE(s.lowComplexity);
    EXPECT_FALSE(s.maskLookupOnly);
}

TEST(BlastSettings, DefaultsWhenNothingIsStored)
{
    expectDefaults(loadFrom("", false));
    expectDefaults(loadFrom("", true));
    // An empty address counts as none; the other values are still read.
    const BlastSettings s = loadFrom("[Settings]\nBLAST%20URL=\nBLAST%20prog=2\n", false);
    EXPECT_EQ(s.blastUrl, defaultBlastUrl());
    EXPECT_EQ(s.blastProgram, 2);
}

TEST(BlastSettings, ValuesOfThisVersion)
{
    const BlastSettings s = loadFrom("[Settings]\nBLAST%20URL=http://localhost/Blast.cgi\nBLAST%20prog=1\n"
                                     "BLAST%20db=refseq_protein   (Reference proteins)\n"
                                     "BLAST%20expect=0.000000000001\nBLAST%20Browser=0\n"
                                     "BLAST%20word%20size=2\nBLAST%20gap%20costs=5\nBLAST%20matrix2=7\n"
                                     "BLAST%20matrix=0\nBLAST%20filters=4\n"
                                     // Old top-level values do not count beside this version's.
                                     "[General]\nBLAST%20prog=2\n",
                                     true);
    EXPECT_EQ(s.blastUrl, u"http://localhost/Blast.cgi"_s);
    EXPECT_EQ(s.blastProgram, 1);
    EXPECT_EQ(s.blastDatabase, u"refseq_protein"_s);
    EXPECT_EQ(s.blastExpect, u"0.000000000"_s);
    EXPECT_FALSE(s.blastBrowser);
    EXPECT_EQ(s.blastWordSize, 2);
    EXPECT_EQ(s.blastGapCosts, 5);
    EXPECT_EQ(s.blastMatrix, 7);
    EXPECT_FALSE(s.lowComplexity);
    EXPECT_TRUE(s.maskLookupOnly);
}

TEST(BlastSettings, EarlierDefaultAddressesReplaced)
{
    const QString stored[] = {
        u"http://www.ncbi.nlm.nih.gov/BLAST/Blast.cgi"_s,
        u"http://www.ncbi.nlm.nih.gov/blast/Blast.cgi"_s,
        u"http://blast.ncbi.nlm.nih.gov/Blast.cgi"_s,
    };
    for (const QString& url : stored) {
        SCOPED_TRACE(url.toStdString());
        for (const bool legacy : {false, true}) {
            const QByteArray section = legacy ? "[General]\n" : "[Settings]\n";
            EXPECT_EQ(loadFrom(section + "BLAST%20URL=" + url.toUtf8() + "\n", legacy).blastUrl,
                      defaultBlastUrl());
        }
    }
    // Only those exact addresses: a user's own address stays.
    for (const QString& own : {u"http://blast.ncbi.nlm.nih.gov/Blast.cgi?x"_s,
                               u"https://blast.ncbi.nlm.nih.gov/blast.cgi"_s}) {
        EXPECT_EQ(loadFrom("[Settings]\nBLAST%20URL=" + own.toUtf8() + "\n", false).blastUrl, own);
    }
}

TEST(BlastSettings, MigratedFromTheOldTopLevelValues)
{
    const struct {
        const char* matrix; // old "BLAST matrix", none when null
        int32_t current;
    } matrices[] = {{nullptr, 4}, {"0", 0}, {"1", 1}, {"2", 3}, {"7", 8}, {"x", 0}};
    for (const auto& m : matrices) {
        SCOPED_TRACE(m.matrix ? m.matrix : "none");
        QByteArray old = "[General]\nBLAST%20URL=http://localhost/Blast.cgi\nBLAST%20prog=\" 2\"\n"
                         "BLAST%20db=est (Expressed)\nBLAST%20Browser=0\nBLAST%20word%20size=0\n"
                         "BLAST%20gap%20costs=3\nBLAST%20matrix2=6\nBLAST%20filters=5\n";
        if (m.matrix)
            old += "BLAST%20matrix=" + QByteArray(m.matrix) + "\n";
        const BlastSettings s = loadFrom(old, true);
        EXPECT_EQ(s.blastUrl, u"http://localhost/Blast.cgi"_s);
        EXPECT_EQ(s.blastProgram, 2);
        EXPECT_EQ(s.blastDatabase, u"est"_s);
        EXPECT_FALSE(s.blastBrowser);
        EXPECT_EQ(s.blastWordSize, 0);
        EXPECT_EQ(s.blastGapCosts, 3);
        EXPECT_EQ(s.blastMatrix, m.current);
        EXPECT_TRUE(s.lowComplexity);
        EXPECT_TRUE(s.maskLookupOnly);
    }
    // Without the old location opened, the old values stay where they are.
    expectDefaults(loadFrom("[General]\nBLAST%20URL=http://localhost/Blast.cgi\nBLAST%20prog=2\n", false));
    // An old address that is no text gives the default.
    const BlastSettings s = loadFrom("[General]\nBLAST%20URL=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                                     "BLAST%20prog=1\n",
                                     true);
    EXPECT_EQ(s.blastUrl, defaultBlastUrl());
    EXPECT_EQ(s.blastProgram, 1);
}

// Unregisters the part when the test ends, whatever happens.
struct Registered {
    explicit Registered(BlastSettings& settings) { registerBlastSettings(settings); }
    ~Registered() { registerSettingsPart(SettingsPart::blast, {}, {}); }
};

TEST(BlastSettings, SavedAndLoadedWithTheProgramSettings)
{
    const Profile profile("[Settings]\nG%20colorref=0\n");
    BlastSettings settings;
    const Registered registered(settings);
    settings.blastUrl = u"https://localhost:1234/Blast.cgi"_s;
    settings.blastProgram = 1;
    settings.blastDatabase = u"swissprot"_s;
    settings.blastExpect = u"0.01"_s;
    settings.blastBrowser = false;
    settings.blastWordSize = 0;
    settings.blastGapCosts = 4;
    settings.blastMatrix = 6;
    settings.lowComplexity = true;
    settings.maskLookupOnly = true;
    settings.otherWordSize = 1;
    {
        CProfileStore store(profile.path());
        SaveSettings(store);
    }
    {
        CProfileStore store(profile.path());
        EXPECT_EQ(store.number(settingsSection, u"BLAST filters"_s), 5);
        EXPECT_EQ(store.number(settingsSection, u"BLAST matrix2"_s), 6);
        EXPECT_FALSE(store.contains(settingsSection, u"BLAST matrix"_s));
    }
    const BlastSettings saved = settings;
    settings = BlastSettings();
    {
        CProfileStore store(profile.path());
        LoadSettings(store, SettingsEnvironment{1600, 25});
    }
    EXPECT_EQ(settings.blastUrl, saved.blastUrl);
    EXPECT_EQ(settings.blastProgram, saved.blastProgram);
    EXPECT_EQ(settings.blastDatabase, saved.blastDatabase);
    EXPECT_EQ(settings.blastExpect, saved.blastExpect);
    EXPECT_EQ(settings.blastBrowser, saved.blastBrowser);
    EXPECT_EQ(settings.blastWordSize, saved.blastWordSize);
    EXPECT_EQ(settings.blastGapCosts, saved.blastGapCosts);
    EXPECT_EQ(settings.blastMatrix, saved.blastMatrix);
    EXPECT_EQ(settings.lowComplexity, saved.lowComplexity);
    EXPECT_EQ(settings.maskLookupOnly, saved.maskLookupOnly);
    // The other programs' word size lasts only while the program runs.
    EXPECT_EQ(settings.otherWordSize, 0);
}

} // namespace

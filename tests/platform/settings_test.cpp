/*
 * Tests the settings module through its load, reset, save and visitor entry points, using profile
 * files in temporary folders, and tests the profile store's typed reads, writes, flushes and error
 * reports directly. The settings are globals in namespace settings, shared by every test, so each
 * test first loads or resets before it reads them. Snapshot walks the same visitSettings list as
 * the load and the save to capture every value as text, and Scramble walks it to set values that
 * differ from the defaults. Comparing two snapshots therefore checks a whole round trip at once.
 * Migration tests write old values under "[General]"; currentHeader marks a file as current so
 * that migration is skipped.
 */
#include "platform/settings.h"

#include "platform/profile_store.h"
#include "platform/settings_migration.h"
#include "platform/settings_table.h"

#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A work area 1600 pixels wide and 25 genetic codes.
const SettingsEnvironment testEnvironment{1600, 25};

// Settings of this version hold "G colorref"; without it the old values
// are migrated, which most tests here do not want.
const QByteArray currentHeader = "[Settings]\nG%20colorref=0\n";

// A profile file in a temporary folder, written by hand where a test needs
// a particular old or damaged content.
class ProfileFile {
public:
    // The profile lies in a subfolder that does not exist yet; write creates it. m_dir is declared
    // before m_path, so it is built first and its path is ready for this initializer.
    ProfileFile() : m_path(m_dir.path() + QStringLiteral("/Ornivale/Tracora.conf")) {}
    explicit ProfileFile(const QByteArray& content) : ProfileFile() { write(content); }

    const QString& path() const { return m_path; }

    void write(const QByteArray& content) const
    {
        // A fresh temporary folder is empty, so the "Ornivale" subfolder must be made before the
        // file can be opened.
        QDir().mkpath(QFileInfo(m_path).path());
        QFile file(m_path);
        // ASSERT_TRUE needs a void function; on failure it returns only from write, and the
        // failure is still recorded against the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    // The folder and everything written into it are removed when the ProfileFile is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

// Loads as at start-up: the store is gone afterwards.
bool loadFrom(const QString& path, const SettingsEnvironment& environment = testEnvironment)
{
    // The result is LoadSettings' own. In the tests below it is true when Setup3 was missing or
    // nonzero, and false once Setup3 has been written back as 0.
    CProfileStore store(path);
    return LoadSettings(store, environment);
}

// Every value as text, by stored name, through the same list the load and
// the save walk.
class Snapshot : public SettingsVisitor {
public:
    // A std::map is ordered by name, so two snapshots compare equal with == exactly when every
    // name and value match.
    std::map<QString, QString> values;

    // Booleans become "1" or "0" so they compare as text like every other value.
    void boolean(const QString& name, bool& value, bool) override { values[name] = value ? "1" : "0"; }
    void number(const QString& name, int32_t& value, int32_t, NumberCheck) override
    {
        values[name] = QString::number(value);
    }
    void text(const QString& name, QString& value) override { values[name] = value; }
    // Each colour is stored as hexadecimal text under its own colourName, so a difference shows
    // which colour changed.
    void colours(TraceColors& colors) override
    {
        for (int i = 0; i < traceColorCount; ++i)
            values[colourName(i)] = QString::number(colors[i], 16);
    }
    // autoFrame goes through boolean, so it gets the same "1"/"0" form under autoFrameName.
    void translation(TranslationMode& mode, bool& autoFrame) override
    {
        values[translate2Name] = QString::number(static_cast<int>(mode));
        boolean(autoFrameName, autoFrame, false);
    }
    void extensions(ExportExtensions& extensions) override
    {
        for (int i = 0; i < sequenceFormatCount; ++i)
            values[exportExtensionName(i)] = extensions[i];
    }
    // Setup3 is left out of every snapshot. That is why the save-and-load test can compare
    // snapshots even though a save never writes Setup3.
    void setup(int32_t&) override {}
};

std::map<QString, QString> snapshot()
{
    Snapshot shot;
    visitSettings(shot, testEnvironment);
    return shot.values;
}

// Gives every value something other than its default that survives its check.
class Scramble : public SettingsVisitor {
public:
    // Negating the default always gives a different value, whatever the default is.
    void boolean(const QString&, bool& value, bool defaultValue) override { value = !defaultValue; }
    void number(const QString&, int32_t& value, int32_t defaultValue, NumberCheck check) override
    {
        // m_step counts calls, so each number gets its own offset; the third number with a default
        // of 100 is given check.apply(103).
        ++m_step;
        // A bits check takes check.a and an index check takes check.a - 1; any other check gets
        // the offset default through check.apply. The save-and-load test confirms that each result
        // differs from its default.
        if (check.kind == NumberCheck::bits)
            value = check.a;
        else if (check.kind == NumberCheck::index)
            value = check.a - 1;
        else
            value = check.apply(defaultValue + m_step);
    }
    // Commas, semicolons, quotes, @, =, a non-ASCII letter, a backslash and a percent sign all
    // have a meaning in the stored file, so this text checks that the save escapes them and the
    // load undoes it.
    void text(const QString&, QString& value) override { value = QStringLiteral("a, b; \"c\" @d = é\\%x"); }
    void colours(TraceColors& colors) override
    {
        for (int i = 0; i < traceColorCount; ++i)
            colors[i] = makeColorRef(uint8_t(10 + i), uint8_t(200 - i), uint8_t(3 * i));
        colors[colorN] = 0xFF123456u; // a high byte too: the stored number is negative
    }
    void translation(TranslationMode& mode, bool& autoFrame) override
    {
        // Frame2 and true both differ from the defaults None and false checked in the first test.
        mode = TranslationMode::Frame2;
        autoFrame = true;
    }
    void extensions(ExportExtensions& extensions) override
    {
        for (int i = 0; i < sequenceFormatCount; ++i)
            extensions[i] = QStringLiteral(".x%1").arg(i);
        // ".seven7" has seven characters, the same length that ".toolongname" is cut to in the
        // damaged-file test, so it is not shortened on load.
        extensions[0] = QStringLiteral(".seven7");
    }
    void setup(int32_t&) override {}

private:
    // Counts number calls across the whole walk and is never reset.
    int32_t m_step = 0;
};

} // namespace

// No file exists at all, so every value comes from its default or from testEnvironment.
TEST(Settings, FirstStartWithoutFileGivesEveryDefault)
{
    ProfileFile profile;
    // A missing file still loads, and it reports the first run, as setup3 reads 1 below.
    EXPECT_TRUE(loadFrom(profile.path()));

    using namespace settings;
    EXPECT_EQ(updateCheckTime, 0);
    EXPECT_EQ(updateCheckBits, 0);
    EXPECT_EQ(winposX, 0);
    EXPECT_EQ(winposY, 0);
    // Both sizes follow the 1600-pixel width in testEnvironment; 533 equals 1600 / 3 with the
    // fraction dropped.
    EXPECT_EQ(winsizeX, 1600);
    EXPECT_EQ(winsizeY, 533);
    EXPECT_TRUE(btnText);
    EXPECT_EQ(font, fontCourier);
    // With no file there is no G colorref, so the colours come through migration from the old
    // default indices. That is why frame 1 is (191, 191, 0) here and not the display default (255,
    // 0, 128) checked in the reset test.
    const TraceColors expectedColours = {
        makeColorRef(0, 0, 0),     makeColorRef(0, 128, 64), makeColorRef(255, 0, 0),   makeColorRef(0, 0, 255),
        makeColorRef(255, 0, 255), makeColorRef(0, 0, 0),    makeColorRef(191, 191, 0), makeColorRef(255, 0, 0),
    };
    EXPECT_EQ(traceColors, expectedColours);
    EXPECT_EQ(printXZoom, 100);
    EXPECT_EQ(printYZoom, 100);
    EXPECT_FALSE(printBold);
    EXPECT_FALSE(largeMargin);
    EXPECT_TRUE(printWindowZoom);
    EXPECT_FALSE(printFit);
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(allPages);
    EXPECT_EQ(firstPage, 1);
    EXPECT_EQ(lastPage, 1);
    EXPECT_TRUE(printCutoffs);
    EXPECT_EQ(pictureXScale, 100);
    EXPECT_EQ(pictureYScale, 100);
    EXPECT_EQ(picturePen, 3);
    EXPECT_EQ(pictureNumbering, 1);
    EXPECT_EQ(exportFormat, 2);
    EXPECT_EQ(openType, 4);
    EXPECT_EQ(saveType, 1);
    EXPECT_EQ(exportBlock, 60);
    EXPECT_EQ(exportBPL, 1);
    EXPECT_FALSE(exportNumbering);
    EXPECT_FALSE(exportTrim5Opt);
    EXPECT_EQ(exportTrim5, 0);
    EXPECT_EQ(exportLength, 0);
    EXPECT_FALSE(openTrimQuality);
    EXPECT_FALSE(trimQuality);
    EXPECT_FALSE(openTrim5Opt);
    EXPECT_EQ(exportWindow, 10);
    EXPECT_EQ(exportMinQ, 15);
    EXPECT_FALSE(useFilename);
    EXPECT_EQ(xZoom, -1);
    EXPECT_EQ(yZoom, -1);
    EXPECT_TRUE(autoYZoom);
    EXPECT_FALSE(continuousEdit);
    EXPECT_FALSE(originalSequence);
    EXPECT_TRUE(confidenceValues);
    EXPECT_FALSE(ignoreName);
    EXPECT_EQ(translationMode, TranslationMode::None);
    EXPECT_FALSE(autoFrame);
    EXPECT_EQ(findText, QString());
    EXPECT_TRUE(enableDrag);
    const std::array<QString, sequenceFormatCount> expectedExtensions = {".seq", ".txt", ".fasta", ".fastq",
                                                                         ".embl", ".gb",  ".rsf"};
    EXPECT_EQ(exportExtensions, expectedExtensions);
    EXPECT_EQ(shortcuts, 0);
    EXPECT_FALSE(findAlign);
    EXPECT_EQ(findScore, 85);
    EXPECT_FALSE(removeVector);
    EXPECT_FALSE(openCutoff);
    EXPECT_EQ(vectorScore, 85);
    EXPECT_EQ(geneticCode, 0);
    EXPECT_EQ(filesAssocs, 9);
    EXPECT_EQ(setup3, 1);
}

TEST(Settings, ResetGivesTheDefaultColoursAndSameValuesAsAFreshLoad)
{
    // currentHeader makes the file current, so this load takes the display defaults rather than
    // migrating.
    ProfileFile profile(currentHeader);
    loadFrom(profile.path());
    auto loaded = snapshot();
    ResetSettings(testEnvironment);
    auto reset = snapshot();
    // A stored colour reference for G and nothing else: the other colours
    // take the display defaults, frame 1 among them.
    EXPECT_EQ(settings::traceColors, defaultTraceColors);
    EXPECT_EQ(settings::traceColors[colorFrame1], makeColorRef(255, 0, 128));
    // The whole value set after a reset must match a load of a current file that holds only the G
    // colour.
    EXPECT_EQ(loaded, reset);
}

TEST(Settings, Setup3IsWrittenBackAtOnceAndReportsTheFirstRunOnce)
{
    ProfileFile profile("[Settings]\nSetup3=5\n");
    EXPECT_TRUE(loadFrom(profile.path()));
    EXPECT_EQ(settings::setup3, 5);
    {
        // The load has already written 0 back to the file before any save, so the first run is
        // reported just once.
        CProfileStore store(profile.path());
        EXPECT_EQ(store.number(settingsSection, QStringLiteral("Setup3")), 0);
    }
    // Loading the same file again now reads Setup3 as 0 and returns false.
    EXPECT_FALSE(loadFrom(profile.path()));
    EXPECT_EQ(settings::setup3, 0);
}

TEST(Settings, OutOfRangeValuesReadAsChecked)
{
    struct Case {
        const char* name;
        const char* stored;
        // A lambda per case reads the global, because the globals differ in type; the translation
        // mode is an enum and is cast.
        std::function<int32_t()> read;
        int32_t expected;
    };
    const auto font = [] { return settings::font; };
    const auto exportFormat = [] { return settings::exportFormat; };
    const auto openType = [] { return settings::openType; };
    const auto saveType = [] { return settings::saveType; };
    const auto printXZoom = [] { return settings::printXZoom; };
    const auto geneticCode = [] { return settings::geneticCode; };
    const auto mode = [] { return static_cast<int32_t>(settings::translationMode); };
    // The rules these cases show: Font, Open Type and Save Type are pulled to the nearest end of
    // their range; Export Format out of range reads as 6, the same as a stored 6; a print zoom
    // below 5 takes the default of 100, while 5 is kept; Export Block, BPL and Window below 1
    // become 1; genetic code must be below the 25 codes in testEnvironment, else 0; bit sets keep
    // only their allowed bits, for example 15 & 11 = 11.
    const std::vector<Case> cases = {
        {"Font", "7", font, fontBoldCourier},
        {"Font", "-3", font, fontSystemFixed},
        {"Export%20Format", "9", exportFormat, 6},
        {"Export%20Format", "-1", exportFormat, 6},
        {"Export%20Format", "6", exportFormat, 6},
        {"Open%20Type", "0", openType, 1},
        {"Open%20Type", "9", openType, 5},
        {"Save%20Type", "0", saveType, 1},
        {"Save%20Type", "3", saveType, 2},
        {"winposX", "-5", [] { return settings::winposX; }, 0},
        {"winposY", "-1", [] { return settings::winposY; }, 0},
        {"Print%20X%20Zoom", "4", printXZoom, 100},
        {"Print%20X%20Zoom", "5", printXZoom, 5},
        {"Print%20Y%20Zoom", "-20", [] { return settings::printYZoom; }, 100},
        {"Export%20Block", "0", [] { return settings::exportBlock; }, 1},
        {"Export%20BPL", "-2", [] { return settings::exportBPL; }, 1},
        {"Export%20Window", "0", [] { return settings::exportWindow; }, 1},
        {"Genetic%20code", "25", geneticCode, 0},
        {"Genetic%20code", "24", geneticCode, 24},
        {"Genetic%20code", "-1", geneticCode, 0},
        {"Translate2", "6", mode, 0},
        {"Translate2", "-1", mode, 0},
        {"Translate2", "5", mode, 5},
        {"UpdateCheck", "511", [] { return settings::updateCheckBits; }, 384},
        {"Files%20Assocs", "15", [] { return settings::filesAssocs; }, 11},
        {"Shortcuts", "15", [] { return settings::shortcuts; }, 7},
        // A number stored unsigned, as a registry number may be.
        {"X%20Zoom", "4294967295", [] { return settings::xZoom; }, -1},
        {"Export%20Length", "4294967296", [] { return settings::exportLength; }, 0},
    };
    for (const Case& c : cases) {
        // Names the failing name and stored text in any failure message.
        SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
        // Each case gets its own current file, so no migration runs; names are written as they
        // appear in the file, where a space is %20.
        ProfileFile profile(currentHeader + c.name + "=" + c.stored + "\n");
        // The return value is not needed here; only the global that the case names is checked.
        loadFrom(profile.path());
        EXPECT_EQ(c.read(), c.expected);
    }
}

// Every value below has the wrong type or form and must fall back to its default without stopping
// the load of the rest.
TEST(Settings, WrongTypesAndDamagedFilesGiveDefaults)
{
    // Ends in a cut-off line, with control bytes and NULs before it.
    static const char damaged[] = "Font=abc\n"
                                  "BtnText=@ByteArray(\\x1)\n"
                                  "Export%20Block=1.5\n"
                                  "Find=@ByteArray(abc)\n"
                                  "Picture%20Pen=3, 4\n"
                                  "X%20Zoom=\n"
                                  "Export%20Extension1=@Variant(\\0\\0\\0\\x7f\\0\\0)\n"
                                  "Export%20Extension2=\n"
                                  "Export%20Extension0=.toolongname\n"
                                  "Landscape=@Invalid()\n"
                                  "\x01\x02\xff\xfe=\x00\x00garbage\n"
                                  "Y%20Zo";
    // The length drops the terminating NUL and keeps the NULs inside the text; building from a
    // plain char pointer would stop at the first NUL.
    ProfileFile profile(currentHeader + QByteArray(damaged, sizeof damaged - 1));
    loadFrom(profile.path());
    EXPECT_EQ(settings::font, fontCourier);
    EXPECT_TRUE(settings::btnText);
    // 1.5 is not a whole number, so the default 60 is used rather than 1.
    EXPECT_EQ(settings::exportBlock, 60);
    EXPECT_EQ(settings::findText, QString());
    // "3, 4" is stored as a list, not a number, so the pen keeps its default.
    EXPECT_EQ(settings::picturePen, 3);
    EXPECT_EQ(settings::xZoom, -1);
    EXPECT_EQ(settings::yZoom, -1);
    // An extension that is too long is cut to its maximum length instead of being replaced by the
    // default.
    EXPECT_EQ(settings::exportExtensions[0], QStringLiteral(".toolon"));
    EXPECT_EQ(settings::exportExtensions[1], QStringLiteral(".txt"));
    // An empty extension is not accepted and takes its default.
    EXPECT_EQ(settings::exportExtensions[2], QStringLiteral(".fasta"));
    EXPECT_TRUE(settings::landscape);
}

TEST(Settings, UnreadableOrRandomFilesNeverBreakTheChecks)
{
    // A folder where the file should be cannot be read or written.
    QTemporaryDir dir;
    // A folder cannot be read as a profile, yet the load still succeeds and every value is left at
    // its default.
    EXPECT_TRUE(loadFrom(dir.path()));
    EXPECT_EQ(settings::exportBlock, 60);

    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 30; ++round) {
        // bounded excludes its upper end, so each file has between 1 and 1999 bytes.
        QByteArray bytes(int(random.bounded(1, 2000)), '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        // Half the files get plausible lines mixed in, so the parser gets further.
        if (round % 2)
            bytes = currentHeader + "Font=" + QByteArray::number(random.bounded(-9, 9)) + "\n" + bytes;
        ProfileFile profile(bytes);
        loadFrom(profile.path());
        // Whatever the file holds, each checked value must end inside its allowed range.
        EXPECT_GE(settings::font, fontSystemFixed);
        EXPECT_LE(settings::font, fontBoldCourier);
        EXPECT_GE(settings::openType, 1);
        EXPECT_LE(settings::openType, 5);
        EXPECT_GE(settings::geneticCode, 0);
        EXPECT_LT(settings::geneticCode, testEnvironment.geneticCodeCount);
        EXPECT_GE(static_cast<int>(settings::translationMode), 0);
        EXPECT_LT(static_cast<int>(settings::translationMode), 6);
        // Every extension must be non-empty and no longer than the maximum, whatever the file
        // held.
        for (const QString& extension : settings::exportExtensions) {
            EXPECT_FALSE(extension.isEmpty());
            EXPECT_LE(extension.size(), exportExtensionMaxLength);
        }
    }
}

TEST(Settings, SaveAndLoadKeepEveryValue)
{
    ResetSettings(testEnvironment);
    // The defaults are taken after a reset so that each value can be compared with its default
    // below.
    const auto defaults = snapshot();
    Scramble scramble;
    visitSettings(scramble, testEnvironment);
    const auto saved = snapshot();
    // A value left at its default would pass the round trip even if it were never saved, so each
    // one must differ before the save.
    for (const auto& [name, value] : saved)
        EXPECT_NE(value, defaults.at(name)) << name.toStdString() << " was not changed by the test";

    ProfileFile profile;
    {
        // The store lives only inside the braces, so it is gone before the file is read back.
        CProfileStore store(profile.path());
        SaveSettings(store);
    }
    // Resetting between the save and the load means that any value matching afterwards must have
    // come from the file.
    ResetSettings(testEnvironment);
    EXPECT_TRUE(loadFrom(profile.path())) << "a save never writes Setup3; missing, it reads as a first run";
    EXPECT_EQ(snapshot(), saved);
}

TEST(Settings, SaveWritesBitSetsAndChoicesInTheirStoredForm)
{
    ProfileFile profile;
    ResetSettings(testEnvironment);
    // Each value is out of range or has extra bits, so the assertions below show the form that a
    // save writes.
    settings::updateCheckBits = 0x7FF;
    settings::filesAssocs = 0xFF;
    settings::shortcuts = 0x3F;
    settings::font = 9;
    settings::traceColors[colorG] = makeColorRef(1, 2, 3);
    settings::setup3 = 1;
    {
        CProfileStore store(profile.path());
        SaveSettings(store);
    }
    CProfileStore store(profile.path());
    // 0x7FF keeps only bits 128 and 256, 0xFF & 11 gives 11, and 0x3F & 7 gives 7.
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("UpdateCheck")), 128 + 256);
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Files Assocs")), 11);
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Shortcuts")), 7);
    // Font 9 is stored as 2, the highest choice; the migration test below reads a stored 2 as
    // fontBoldCourier.
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Font")), 2);
    // The red byte is lowest: (1, 2, 3) is stored as 0x030201.
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("G colorref")), 0x030201);
    // Setup3 is never saved, even when it is 1.
    EXPECT_FALSE(store.contains(settingsSection, QStringLiteral("Setup3")));
    const auto others = QFileDevice::ReadOther | QFileDevice::ReadGroup;
    EXPECT_EQ((QFileInfo(profile.path()).permissions() & others).toInt(), 0) << "the file may hold a password";
}

TEST(Settings, RegisteredPartsLoadAndSaveInTheirFixedOrder)
{
    // Clears all three parts when the test ends, even on failure, so that later loads and saves do
    // not call lambdas that hold references to this test's locals.
    struct Unregister {
        ~Unregister()
        {
            for (SettingsPart part : {SettingsPart::vectorLibrary, SettingsPart::blast, SettingsPart::proxy})
                registerSettingsPart(part, {}, {});
        }
    } unregister;
    std::vector<std::string> calls;
    int32_t blastProgram = 0;
    // Starts true, so a false after the first load proves that the blast load ran and saw a
    // current file.
    bool migrated = true;
    const auto record = [&](const char* name) {
        // The lambda ignores any arguments, so the same recorder serves as a load callback and as
        // a save callback.
        return [&calls, name](auto&&...) { calls.push_back(name); };
    };
    // Registered out of order on purpose.
    registerSettingsPart(SettingsPart::proxy, record("load proxy"), record("save proxy"));
    registerSettingsPart(
        SettingsPart::blast,
        [&](const SettingsLoadContext& context) {
            calls.push_back("load blast");
            // legacyOpened is false for a current file and true for a file with old "[General]"
            // values, as the end of the test shows.
            migrated = context.legacyOpened;
            blastProgram = context.store.GetProfileInt(settingsSection, QStringLiteral("BLAST prog"), 0);
        },
        [&](CProfileStore& store) {
            calls.push_back("save blast");
            store.WriteProfileInt(settingsSection, QStringLiteral("BLAST prog"), blastProgram);
        });
    registerSettingsPart(SettingsPart::vectorLibrary, record("load vector"), record("save vector"));

    ProfileFile profile(currentHeader + "BLAST%20prog=3\n");
    loadFrom(profile.path());
    EXPECT_EQ(blastProgram, 3);
    EXPECT_FALSE(migrated);
    // Changed between the load and the save, so the 4 found in the file can only have come from
    // the blast save.
    blastProgram = 4;
    {
        CProfileStore store(profile.path());
        SaveSettings(store);
    }
    const std::vector<std::string> expected = {"load vector", "load blast", "load proxy",
                                               "save vector", "save blast", "save proxy"};
    // The parts run in the order vector, blast, proxy for both the load and the save, whatever
    // order they were registered in.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(CProfileStore(profile.path()).number(settingsSection, QStringLiteral("BLAST prog")), 4);

    ProfileFile old("[General]\nBLAST%20prog=2\n");
    // A file with only old values makes the load report legacyOpened to the parts.
    loadFrom(old.path());
    EXPECT_TRUE(migrated);
}

TEST(ProfileStore, ReadsOnlyValuesOfTheirOwnType)
{
    ProfileFile profile("[General]\nOld=12abc\nList=1, 2\n"
                        "[Settings]\nNumber= -42 \nBig=4294967295\nTooBig=4294967296\nHex=0x10\n"
                        "Text=\"a, b\"\nBytes=@ByteArray(\\0\\x1\\xff)\n");
    CProfileStore store(profile.path());
    // Spaces around a decimal number are accepted.
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Number")), -42);
    // 4294967295 wraps to the 32-bit value -1, while 4294967296 does not fit and gives no number.
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Big")), -1);
    EXPECT_FALSE(store.number(settingsSection, QStringLiteral("TooBig")));
    // Only decimal is read; a hexadecimal prefix makes the value unreadable as a number.
    EXPECT_FALSE(store.number(settingsSection, QStringLiteral("Hex")));
    EXPECT_FALSE(store.number(settingsSection, QStringLiteral("Bytes")));
    // Quotes keep "a, b" one string instead of a list.
    EXPECT_EQ(store.text(settingsSection, QStringLiteral("Text")), QStringLiteral("a, b"));
    // Each read returns a value only when the stored type matches, so bytes are not text and text
    // is not bytes.
    EXPECT_FALSE(store.text(settingsSection, QStringLiteral("Bytes")));
    EXPECT_EQ(store.binary(settingsSection, QStringLiteral("Bytes")), QByteArray("\0\x01\xff", 3));
    EXPECT_FALSE(store.binary(settingsSection, QStringLiteral("Text")));
    // Old top-level values are read by their leading decimal digits, so "12abc" gives 12, but a
    // list gives nothing.
    EXPECT_EQ(store.legacyNumber(QStringLiteral("Old")), 12);
    EXPECT_FALSE(store.legacyNumber(QStringLiteral("List")));
    EXPECT_FALSE(store.legacyNumber(QStringLiteral("Number"))) << "not at the top level";
}

TEST(ProfileStore, WrittenValuesReadBackTheSameBeforeAndAfterTheFile)
{
    ProfileFile profile;
    const QByteArray bytes("\0\x01\xfe\xff", 4);
    {
        CProfileStore store(profile.path());
        store.WriteProfileInt(settingsSection, QStringLiteral("N"), -7);
        store.WriteProfileString(settingsSection, QStringLiteral("S"), QStringLiteral("@x, \"y\""));
        store.WriteProfileBinary(settingsSection, QStringLiteral("B"), bytes);
        // Values read back from the store before the flush, and again from a fresh store after it.
        EXPECT_EQ(store.number(settingsSection, QStringLiteral("N")), -7);
        EXPECT_EQ(store.text(settingsSection, QStringLiteral("S")), QStringLiteral("@x, \"y\""));
        EXPECT_EQ(store.binary(settingsSection, QStringLiteral("B")), bytes);
        EXPECT_TRUE(store.flush());
    }
    CProfileStore store(profile.path());
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("N")), -7);
    // A stored number can also be read as its text.
    EXPECT_EQ(store.text(settingsSection, QStringLiteral("N")), QStringLiteral("-7"));
    EXPECT_EQ(store.text(settingsSection, QStringLiteral("S")), QStringLiteral("@x, \"y\""));
    EXPECT_EQ(store.binary(settingsSection, QStringLiteral("B")), bytes);
}

TEST(ProfileStore, FlushReportsWhetherTheFileWasWritten)
{
    // The section header lacks its closing bracket and one key is not valid text, yet the store
    // can still write the file.
    ProfileFile damaged("[Settings\nFont=2\n\xff\xfe=1\n");
    {
        CProfileStore store(damaged.path());
        store.WriteProfileInt(settingsSection, QStringLiteral("Font"), 1);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(CProfileStore(damaged.path()).number(settingsSection, QStringLiteral("Font")), 1);

    QTemporaryDir dir;
    // A folder in place of the file makes the flush fail.
    CProfileStore folder(dir.path());
    folder.WriteProfileInt(settingsSection, QStringLiteral("Font"), 1);
    EXPECT_FALSE(folder.flush());
}

TEST(ProfileStore, AFileThatCannotBeWrittenInFullStaysAsItWasAndSaysWhy)
{
    ProfileFile profile("[Settings]\nFont=2\n");
    CProfileStore store(profile.path());
    for (int i = 0; i < 100; ++i)
        store.WriteProfileString(settingsSection, QStringLiteral("Value%1").arg(i), QString(20, QLatin1Char('x')));
    {
        // The limit holds only inside these braces; leaving them gives room again.
        const FileSizeLimit fullDisk(1000);
        EXPECT_FALSE(store.flush());
    }
    ASSERT_TRUE(store.lastError().has_value());
    // The error names the file both in its path and in its message.
    EXPECT_EQ(store.lastError()->path(), profile.path());
    EXPECT_TRUE(store.lastError()->message().contains(profile.path()));
    QFile file(profile.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed flush leaves the old content exactly as it was.
    EXPECT_EQ(file.readAll(), QByteArray("[Settings]\nFont=2\n"));
    // No other file, hidden or not, is left beside the profile after the failure.
    EXPECT_EQ(QDir(QFileInfo(profile.path()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Tracora.conf")});

    // Once there is room the same store writes everything.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.lastError().has_value());
    EXPECT_EQ(CProfileStore(profile.path()).text(settingsSection, QStringLiteral("Value99")), QString(20, QLatin1Char('x')));
}

TEST(ProfileStore, ANewFileAndItsFolderAreTheOwnersAloneFromTheStart)
{
    // With umask 0 nothing is masked away by the process, so the permissions checked below must
    // come from the store itself; the old umask is restored afterwards.
    const mode_t umask = ::umask(0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new/Ornivale/Tracora.conf"));
    {
        CProfileStore store(path);
        store.WriteProfileString(settingsSection, QStringLiteral("Password"), QStringLiteral("secret"));
        EXPECT_TRUE(store.flush());
    }
    ::umask(umask);
    const QFileDevice::Permissions everyone(0x7077); // owner, group and others
    // The new file may be read and written by its owner only, and each new folder may be used by
    // its owner only.
    EXPECT_EQ(QFileInfo(path).permissions() & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char* folder : {"new", "new/Ornivale"})
        EXPECT_EQ(QFileInfo(dir.filePath(QLatin1String(folder))).permissions() & everyone,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            << folder;
    // The file is plain INI that QSettings can read, with the value under its section.
    QSettings stored(path, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("Settings/Password")).toString(), QStringLiteral("secret"));
}

TEST(ProfileStore, RemovedValuesAreGoneFromTheFile)
{
    ProfileFile profile("[Settings]\nwinsizeX=5\nFont=2\n");
    {
        CProfileStore store(profile.path());
        // Removing winsizeX must take it out of the file, while other keys stay.
        store.remove(settingsSection, QStringLiteral("winsizeX"));
        EXPECT_TRUE(store.flush());
    }
    const CProfileStore store(profile.path());
    EXPECT_FALSE(store.contains(settingsSection, QStringLiteral("winsizeX")));
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Font")), 2);
}

TEST(ProfileStore, DefaultPathFollowsXdgConfigHome)
{
    // The variable is saved so it can be restored at the end for later tests.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/tracora-config-test");
    EXPECT_EQ(CProfileStore::defaultPath(), QStringLiteral("/tmp/tracora-config-test/Ornivale/Tracora.conf"));
    // qgetenv gives an empty array both when the variable is unset and when it is empty, so either
    // case ends unset.
    if (previous.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST(ProfileStore, LeadingDecimalReadsLikeTheOldVersions)
{
    // Leading spaces are skipped and a sign is taken; reading stops at the first non-digit; no
    // digits give 0; values beyond 32 bits are pulled to the int32 limits.
    const std::vector<std::pair<QString, int32_t>> cases = {
        {"8", 8},     {"  -3", -3},       {"+16x", 16}, {"abc", 0},   {"", 0},
        {"7 9", 7},   {"99999999999", 2147483647},       {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(leadingDecimal(text), expected) << text.toStdString();
}

// Old versions kept their values at the top level of the profile, as
// strings holding decimal numbers, and colours as palette indices.
TEST(SettingsMigration, OldColourIndicesBecomeColourReferences)
{
    // No G colorref under [Settings], so the old colour indices under [General] are migrated.
    ProfileFile profile("[General]\n"
                        "G%20color=3\n"
                        "A%20color=12\n"   // above 8
                        "T%20color=-1\n"   // negative: also taken as 8
                        "N%20color=@ByteArray(5)\n" // not a string: the old default, 4
                        "F0%20color=5\n"
                        "F2%20color= 7 px\n"
                        "[Settings]\n"
                        "Font=2\n");
    loadFrom(profile.path());
    // Order: G, A, T, C, N, F0, F1, F2. F2's " 7 px" reads as 7 by its leading digits and gives
    // (127, 127, 127).
    const TraceColors expected = {
        makeColorRef(191, 191, 0), makeColorRef(0, 0, 0),   makeColorRef(0, 0, 0),
        makeColorRef(0, 0, 255),   // C missing: old default 2
        makeColorRef(255, 0, 255), makeColorRef(0, 255, 255),
        makeColorRef(191, 191, 0), // F1 missing: old default 3
        makeColorRef(127, 127, 127),
    };
    EXPECT_EQ(settings::traceColors, expected);
    // Font=2 under [Settings] reads as fontBoldCourier.
    EXPECT_EQ(settings::font, fontBoldCourier) << "the other values are read as usual";
}

TEST(SettingsMigration, StoredColourReferencesWinOverOldValues)
{
    ProfileFile profile("[General]\nG%20color=3\nF0%20color=5\nTranslate=2\n"
                        "[Settings]\nG%20colorref=255\nAuto%20Frame=1\n");
    loadFrom(profile.path());
    // 255 in the lowest byte is pure red, and it overrides the old index 3.
    EXPECT_EQ(settings::traceColors[colorG], makeColorRef(255, 0, 0));
    // Frame 1 takes the display default rather than the old F0 index, once a colour reference is
    // stored.
    EXPECT_EQ(settings::traceColors[colorFrame1], defaultTraceColors[colorFrame1]);
    EXPECT_EQ(settings::translationMode, TranslationMode::None) << "Translate2 absent reads -1, that is None";
    EXPECT_TRUE(settings::autoFrame);
}

TEST(SettingsMigration, OldTranslateValueGivesTheMode)
{
    // As these cases show, 2 decides before 4, and 4 before 8 and 16; 8 and 16 together give
    // Frame3; 1, 32 and -8 give None; 2147483647 has the 2 bit and gives OneLine.
    const std::vector<std::pair<int32_t, TranslationMode>> cases = {
        {0, TranslationMode::None},         {2, TranslationMode::OneLine},     {6, TranslationMode::OneLine},
        {4, TranslationMode::ThreeLines},   {12, TranslationMode::ThreeLines}, {8, TranslationMode::Frame1},
        {9, TranslationMode::Frame1},       {16, TranslationMode::Frame2},     {24, TranslationMode::Frame3},
        {32, TranslationMode::None},        {7, TranslationMode::OneLine},     {1, TranslationMode::None},
        {-8, TranslationMode::None},        {2147483647, TranslationMode::OneLine},
    };
    for (const auto& [old, mode] : cases)
        EXPECT_EQ(translationModeFromLegacy(old), mode) << old;

    ProfileFile profile("[General]\nTranslate=16\n[Settings]\nAuto%20Frame=1\n");
    loadFrom(profile.path());
    EXPECT_EQ(settings::translationMode, TranslationMode::Frame2);
    // A migrated mode leaves Auto Frame unread, so it stays false despite the stored 1.
    EXPECT_FALSE(settings::autoFrame) << "not read when the mode was migrated";

    // An unreadable old value gives None.
    ProfileFile none("[General]\nTranslate=x\n");
    loadFrom(none.path());
    EXPECT_EQ(settings::translationMode, TranslationMode::None);

    // Translate2 under [Settings] wins over the old Translate; a stored 2 is ThreeLines.
    ProfileFile current("[General]\nTranslate=16\n[Settings]\nTranslate2=2\nAuto%20Frame=1\n");
    loadFrom(current.path());
    EXPECT_EQ(settings::translationMode, TranslationMode::ThreeLines);
    EXPECT_TRUE(settings::autoFrame);
}

TEST(SettingsMigration, OldExtensionsFillEmptyOnesAndSkipFastq)
{
    // The old list had no FASTQ entry, so old extensions from index 3 on move up one slot: old 3
    // goes to 4, old 5 goes to 6 and is cut to ".gcglon", and old 6 has no slot.
    ProfileFile profile("[General]\n"
                        "Export%20Extension0=.old0\n"
                        "Export%20Extension1=.old1\n"
                        "Export%20Extension3=.em\n"
                        "Export%20Extension4=\n"
                        "Export%20Extension5=.gcglonger\n"
                        "Export%20Extension6=.never\n"
                        "[Settings]\n"
                        "Export%20Extension0=.keep\n"
                        "Export%20Extension1=\n");
    loadFrom(profile.path());
    // ".keep" wins over the old ".old0", the empty new entry 1 takes ".old1", and an empty old
    // entry 4 leaves the default ".gb".
    const std::array<QString, sequenceFormatCount> expected = {".keep", ".old1", ".fasta", ".fastq",
                                                               ".em",   ".gb",   ".gcglon"};
    EXPECT_EQ(settings::exportExtensions, expected);

    // G colorref marks the file as current, so the old extension list is ignored.
    ProfileFile current("[General]\nExport%20Extension3=.em\n[Settings]\nG%20colorref=0\n");
    loadFrom(current.path());
    EXPECT_EQ(settings::exportExtensions[4], QStringLiteral(".embl")) << "no migration once colours are stored";
}

TEST(SettingsMigration, MigratedValuesAreSavedInTheNewFormOnly)
{
    ProfileFile profile("[General]\nG%20color=5\nTranslate=4\n");
    loadFrom(profile.path());
    {
        CProfileStore store(profile.path());
        SaveSettings(store);
    }
    CProfileStore store(profile.path());
    // The migrated index 5 is saved as the reference for (0, 255, 255), and the old Translate 4 is
    // saved as Translate2 2, ThreeLines.
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("G colorref")), int32_t(makeColorRef(0, 255, 255)));
    EXPECT_EQ(store.number(settingsSection, QStringLiteral("Translate2")), 2);
    // The save writes only under [Settings] and does not touch the old top-level values.
    EXPECT_EQ(store.legacyNumber(QStringLiteral("G color")), 5) << "old values are left alone";
    // From now on the stored colour wins over the old index.
    store.WriteProfileInt(settingsSection, QStringLiteral("G colorref"), 0);
    // The 0 must reach the file before the load below reads it.
    store.flush();
    loadFrom(profile.path());
    // The stored black reference is used, not the old index 5 still in the file.
    EXPECT_EQ(settings::traceColors[colorG], makeColorRef(0, 0, 0));
}

/*
 * Checks loading, saving and resetting the enhancement settings through a profile file. Values are
 * written with one store, flushed, and read back by a fresh store as the next start would. The
 * basic and the advanced options are each stored as a 52-byte binary block, with 32-bit
 * little-endian numbers in 4-byte slots and bytes for flags after them. withNumber changes one
 * slot to probe the limits that loading enforces. Blocks out of limits or of the wrong length fall
 * back to defaults, while folders, texts and proxy entries are kept apart from the blocks.
 */
#include "enhance/enhancement_settings.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Profile keys of the two binary blocks.
const QString optionsName = u"Lumicall options"_s;
const QString advancedName = u"Lumicall advanced options"_s;

// A profile in a temporary folder, written through the store and read back
// by a fresh one as the program would at its next start.
class Profile {
public:
    // m_dir is declared before m_path, so it exists when the initializer reads its path. Swapping
    // the two declarations would read an unbuilt folder.
    Profile() : m_path(m_dir.path() + u"/Tracora.conf"_s) {}

    // An ASSERT failure in the flush returns only from write, not from the test.
    void write(const std::function<void(CProfileStore&)>& writer)
    {
        CProfileStore store(m_path);
        writer(store);
        ASSERT_TRUE(store.flush());
    }
    const QString& path() const { return m_path; }
    EnhancementSettings load() const
    {
        const CProfileStore store(m_path);
        return loadEnhancementSettings(store);
    }

private:
    // The temporary folder, and the profile in it, are removed when the Profile is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

// The block is taken by value, and the changed copy is returned. The value goes little-endian into
// bytes 4*index to 4*index+3, so index 3 writes bytes 12 to 15. There is no bounds check, so index
// must lie inside the block.
QByteArray withNumber(QByteArray block, int index, int32_t value)
{
    qToLittleEndian<int32_t>(value, reinterpret_cast<uchar*>(block.data()) + 4 * index);
    return block;
}

// Stored folders and texts that differ from every default.
void writeTexts(CProfileStore& store)
{
    store.WriteProfileString(settingsSection, u"Lumicall last dir"_s, u"/data/in"_s);
    store.WriteProfileString(settingsSection, u"Lumicall output"_s, u"/data/out"_s);
    store.WriteProfileString(settingsSection, u"Lumicall traceOutput"_s, u"scf"_s);
    store.WriteProfileString(settingsSection, u"Lumicall seqOutput"_s, u"fasta"_s);
    store.WriteProfileString(settingsSection, u"Lumicall phd1Output"_s, u"phd"_s);
    store.WriteProfileString(settingsSection, u"Lumicall basecaller"_s, u"RelTrace"_s);
    store.WriteProfileString(settingsSection, u"Lumicall signalStartPeak"_s, u"second"_s);
}

void expectBasicDefaults(const LumicallSettings& s)
{
    const LumicallSettings d;
    EXPECT_EQ(s.traceOutputText, u"ab1"_s);
    EXPECT_EQ(s.seqOutputText, u"no seq"_s);
    EXPECT_EQ(s.phdOutputText, u"no phd"_s);
    EXPECT_EQ(s.basecallerText, u"lumicall/kb"_s);
    // The first 48 bytes hold the 11 numbers and 4 flag bytes. The last 4 are the reserved bytes,
    // which a reset keeps, so they are left out.
    EXPECT_EQ(optionsBlock(s).left(48), optionsBlock(d).left(48));
}

// With an empty profile, the check is pending and the other two flags are clear. The folders are
// empty and every option has its default.
TEST(EnhancementSettings, DefaultsWhenNothingIsStored)
{
    const Profile profile;
    const EnhancementSettings s = profile.load();
    EXPECT_TRUE(s.connectivityCheckPending);
    EXPECT_FALSE(s.askProxyDetails);
    EXPECT_FALSE(s.autoLumicallInstalled);
    EXPECT_EQ(s.basic.lastDir, QString());
    expectBasicDefaults(s.basic);
    EXPECT_EQ(s.basic.nThreshold, 5);
    EXPECT_EQ(s.basic.qAvgValue, 12);
    EXPECT_TRUE(s.basic.trim3EndOnly);
    EXPECT_TRUE(s.basic.cleanBaseline);
    EXPECT_EQ(s.advanced.signalStartText, u"auto"_s);
    EXPECT_EQ(s.advanced.goodBaseImprovement, -20);
    EXPECT_EQ(s.advanced.skipShortPcr, 700);
    EXPECT_EQ(s.advanced.smoothBase, 1000);
    EXPECT_EQ(s.advanced.extraBaseline, 7);
}

// Slot 3 with 500 is beyond the 300 that BlockLimits accepts there. The whole basic record falls
// back to defaults, texts included, but the two folders survive. The advanced text "second" shows
// that the advanced record is not reset with it.
TEST(EnhancementSettings, BasicBlockOutOfLimitsResetsTheWholeRecordButTheFolders)
{
    Profile profile;
    profile.write([](CProfileStore& store) {
        writeTexts(store);
        store.WriteProfileBinary(settingsSection, optionsName, withNumber(optionsBlock({}), 3, 500));
    });
    const EnhancementSettings s = profile.load();
    EXPECT_EQ(s.basic.lastDir, u"/data/in"_s);
    EXPECT_EQ(s.basic.outputDir, u"/data/out"_s);
    expectBasicDefaults(s.basic);
    // The advanced record is a record of its own.
    EXPECT_EQ(s.advanced.signalStartText, u"second"_s);
}

// name becomes the test name. advanced picks the block, index picks the 4-byte slot, and kept says
// whether the written value must survive loading.
struct BlockCase {
    const char* name;
    bool advanced;
    int index;
    int32_t value;
    bool kept;
};

class BlockLimits : public testing::TestWithParam<BlockCase> {};

// The loaded settings are packed into a block again, and the slot is compared with the written
// value or with the default block's slot. The comparison holds even when a rejected value resets
// the whole record.
TEST_P(BlockLimits, StoredNumberIsKeptOnlyWithinItsLimits)
{
    const BlockCase c = GetParam();
    Profile profile;
    profile.write([&c](CProfileStore& store) {
        const QByteArray base = c.advanced ? advancedOptionsBlock({}) : optionsBlock({});
        store.WriteProfileBinary(settingsSection, c.advanced ? advancedName : optionsName,
                                 withNumber(base, c.index, c.value));
    });
    const EnhancementSettings s = profile.load();
    const QByteArray loaded = c.advanced ? advancedOptionsBlock(s.advanced) : optionsBlock(s.basic);
    const int32_t number = qFromLittleEndian<int32_t>(reinterpret_cast<const uchar*>(loaded.constData()) + 4 * c.index);
    const QByteArray defaults = c.advanced ? advancedOptionsBlock({}) : optionsBlock({});
    EXPECT_EQ(number, c.kept ? c.value
                             : qFromLittleEndian<int32_t>(reinterpret_cast<const uchar*>(defaults.constData()) +
                                                          4 * c.index));
}

// Most cases pair the last value kept with the first one rejected. For example, slot 0 keeps 99
// but not 100, and advanced slot 5 keeps 9 but rejects 0 and 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockLimits,
    testing::Values(BlockCase {"nThreshold99", false, 0, 99, true}, BlockCase {"nThreshold100", false, 0, 100, false},
                    BlockCase {"mixedPeak101", false, 1, 101, true}, BlockCase {"mixedPeak102", false, 1, 102, true},
                    BlockCase {"mixedPeak103", false, 1, 103, false},
                    BlockCase {"fuseTraceNegative", false, 2, -1, false},
                    BlockCase {"fuseBasecall300", false, 3, 300, true},
                    BlockCase {"fuseBasecall301", false, 3, 301, false},
                    BlockCase {"qCountWindow2000", false, 10, 2000, true},
                    BlockCase {"qCountWindow2001", false, 10, 2001, false},
                    BlockCase {"goodBaseImprovementMinus999", true, 0, -999, true},
                    BlockCase {"goodBaseImprovementMinus1000", true, 0, -1000, false},
                    BlockCase {"goodBaseImprovement1000", true, 0, 1000, false},
                    BlockCase {"goodQuality100", true, 1, 100, false}, BlockCase {"smoothLevel0", true, 5, 0, false},
                    BlockCase {"smoothLevel9", true, 5, 9, true}, BlockCase {"smoothLevel10", true, 5, 10, false},
                    BlockCase {"extraBaselineNegative", true, 8, -7, false},
                    BlockCase {"extraBaseline99", true, 8, 99, true}),
    [](const testing::TestParamInfo<BlockCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The basic block is cut to 51 bytes and the advanced one grown to 53. Both carry 42, which would
// show if either were read, but the defaults 5 and 20 remain.
TEST(EnhancementSettings, BlockOfAnotherLengthIsIgnored)
{
    Profile profile;
    profile.write([](CProfileStore& store) {
        store.WriteProfileBinary(settingsSection, optionsName, withNumber(optionsBlock({}), 0, 42).left(51));
        store.WriteProfileBinary(settingsSection, advancedName, withNumber(advancedOptionsBlock({}), 1, 42) + "x");
    });
    const EnhancementSettings s = profile.load();
    EXPECT_EQ(s.basic.nThreshold, 5);
    EXPECT_EQ(s.advanced.goodQuality, 20);
}

// The reset keeps both folders and the reserved bytes and returns everything else to its defaults.
// The advanced reset returns even the upload flag, so its whole block equals the default block.
TEST(EnhancementSettings, ResetKeepsFoldersAndReservedBytes)
{
    LumicallSettings s;
    s.lastDir = u"/a"_s;
    s.outputDir = u"/b"_s;
    s.reserved = {1, 2, 3, 4};
    s.basecallerText = u"abi/kb"_s;
    s.qCountBases = 77;
    s.trim3EndOnly = false;
    resetLumicallSettings(s);
    EXPECT_EQ(s.lastDir, u"/a"_s);
    EXPECT_EQ(s.outputDir, u"/b"_s);
    EXPECT_EQ(s.reserved, (std::array<uint8_t, 4> {1, 2, 3, 4}));
    expectBasicDefaults(s);

    LumicallAdvancedSettings a;
    a.signalStartText = u"first"_s;
    a.smoothLevel = 8;
    a.encryptUploads = true;
    resetLumicallAdvancedSettings(a);
    EXPECT_EQ(a.signalStartText, u"auto"_s);
    EXPECT_EQ(advancedOptionsBlock(a), advancedOptionsBlock({}));
}

// The first write stores texts and proxy entries. The second loads them, resets the basic record
// and saves. The proxy entries and the output folder keep their values, while the basecaller text
// is back at its default.
TEST(EnhancementSettings, ResetAndSaveLeaveTheProxySettingsAlone)
{
    Profile profile;
    profile.write([](CProfileStore& store) {
        writeTexts(store);
        store.WriteProfileString(settingsSection, u"Lumicall proxy server"_s, u"proxy.example"_s);
        store.WriteProfileInt(settingsSection, u"Lumicall proxy port"_s, 3128);
    });
    profile.write([](CProfileStore& store) {
        EnhancementSettings s = loadEnhancementSettings(store);
        resetLumicallSettings(s.basic);
        saveEnhancementSettings(store, s);
    });
    const CProfileStore store(profile.path());
    EXPECT_EQ(store.text(settingsSection, u"Lumicall proxy server"_s), u"proxy.example"_s);
    EXPECT_EQ(store.number(settingsSection, u"Lumicall proxy port"_s), 3128);
    EXPECT_EQ(store.text(settingsSection, u"Lumicall output"_s), u"/data/out"_s);
    EXPECT_EQ(store.text(settingsSection, u"Lumicall basecaller"_s), u"lumicall/kb"_s);
}

TEST(EnhancementSettings, SaveAndLoadKeepEveryValue)
{
    EnhancementSettings saved;
    saved.connectivityCheckPending = false;
    saved.askProxyDetails = true;
    saved.autoLumicallInstalled = true;
    LumicallSettings& b = saved.basic;
    b.lastDir = u"/in"_s;
    b.outputDir = u"/out"_s;
    b.traceOutputText = u"ab1+np"_s;
    b.seqOutputText = u"fasta+qual"_s;
    b.phdOutputText = u"phd"_s;
    b.basecallerText = u"picketfence"_s;
    // The aggregate follows declaration order: the six folder and text fields, 11 numbers, 4
    // flags, then the reserved bytes. Each number lies within the limits that BlockLimits probes,
    // for example 102 in slot 1 and -999 in advanced slot 0, so none is reset on load.
    b = {b.lastDir, b.outputDir, b.traceOutputText, b.seqOutputText, b.phdOutputText, b.basecallerText,
         1, 102, 2, 3, 4, 5, 6, 7, 8, 9, 10, true, true, false, false, {9, 8, 7, 6}};
    saved.advanced = {u"first"_s, -999, 1, 2, 3, 4, 5, 6, 7, 8,
                      true, false, true, false, true, false, true, false, true, false, true};
    Profile profile;
    profile.write([&saved](CProfileStore& store) { saveEnhancementSettings(store, saved); });
    const EnhancementSettings loaded = profile.load();
    EXPECT_FALSE(loaded.connectivityCheckPending);
    EXPECT_TRUE(loaded.askProxyDetails);
    EXPECT_TRUE(loaded.autoLumicallInstalled);
    EXPECT_EQ(loaded.basic.lastDir, b.lastDir);
    EXPECT_EQ(loaded.basic.outputDir, b.outputDir);
    EXPECT_EQ(loaded.basic.traceOutputText, b.traceOutputText);
    EXPECT_EQ(loaded.basic.seqOutputText, b.seqOutputText);
    EXPECT_EQ(loaded.basic.phdOutputText, b.phdOutputText);
    EXPECT_EQ(loaded.basic.basecallerText, b.basecallerText);
    EXPECT_EQ(optionsBlock(loaded.basic), optionsBlock(b));
    EXPECT_EQ(loaded.basic.reserved, b.reserved);
    EXPECT_EQ(loaded.advanced.signalStartText, u"first"_s);
    EXPECT_EQ(advancedOptionsBlock(loaded.advanced), advancedOptionsBlock(saved.advanced));
}

// 0x01020304 in slot 0 is stored as 04 03 02 01, and -2 in slot 10 at offset 40 as fe ff ff ff.
// Bytes 44 to 47 hold one byte per flag, and 48 to 51 hold the reserved bytes unchanged.
TEST(EnhancementSettings, BlockLayout)
{
    LumicallSettings b;
    b.nThreshold = 0x01020304;
    b.qCountWindow = -2;
    b.trueProfile = true;
    b.cleanBaseline = false;
    b.reserved = {5, 6, 7, 8};
    const QByteArray block = optionsBlock(b);
    ASSERT_EQ(block.size(), 52);
    EXPECT_EQ(block.left(4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(block.mid(40, 4), QByteArray("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(block.mid(44, 8), QByteArray("\x01\x00\x01\x00\x05\x06\x07\x08", 8));

    LumicallAdvancedSettings a;
    a.extraBaseline = 0x11;
    a.forceProcessing = true;
    a.encryptUploads = true;
    const QByteArray advanced = advancedOptionsBlock(a);
    ASSERT_EQ(advanced.size(), 52);
    // extraBaseline sits in advanced slot 8 at offset 32. The 4 bytes after it are zero, and the
    // two set flags appear as 1 at offsets 40 and 50.
    EXPECT_EQ(advanced.mid(32, 8), QByteArray("\x11\x00\x00\x00\x00\x00\x00\x00", 8));
    EXPECT_EQ(advanced.mid(40, 12), QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00", 12));
}

TEST(EnhancementSettings, InitAndGuiValues)
{
    struct Case {
        int32_t init;
        int32_t gui;
        bool checkPending;
        bool askProxy;
        bool autoLumicall;
    };
    // Init 2 gives a pending check alone, 4 only the proxy question, 6 both, and 0 neither. Gui 5
    // and 1 give true, and 0 and -1 give false.
    for (const Case c : {Case {0, 0, false, false, false}, Case {2, 5, true, false, true},
                         Case {4, -1, false, true, false}, Case {6, 1, true, true, true}}) {
        Profile profile;
        profile.write([&c](CProfileStore& store) {
            store.WriteProfileInt(settingsSection, u"Lumicall init"_s, c.init);
            store.WriteProfileInt(settingsSection, u"gui"_s, c.gui);
        });
        const EnhancementSettings s = profile.load();
        EXPECT_EQ(s.connectivityCheckPending, c.checkPending) << c.init;
        EXPECT_EQ(s.askProxyDetails, c.askProxy) << c.init;
        EXPECT_EQ(s.autoLumicallInstalled, c.autoLumicall) << c.gui;
    }
}

TEST(EnhancementSettings, FoldersAreCutTo259Characters)
{
    Profile profile;
    profile.write([](CProfileStore& store) {
        store.WriteProfileString(settingsSection, u"Lumicall output"_s, QString(300, u'x'));
    });
    // A 300-character folder loads as its first 259 characters.
    EXPECT_EQ(profile.load().basic.outputDir, QString(259, u'x'));
}

// The registered part loads into live, and SaveSettings writes the changed value 321 back to the
// profile. The part's handlers are then cleared before live, which they were given, goes out of
// scope. A fresh load shows that the value reached the file.
TEST(EnhancementSettings, RegisteredPartLoadsAndSavesWithTheProgramSettings)
{
    EnhancementSettings live;
    registerEnhancementSettings(live);
    Profile profile;
    profile.write([](CProfileStore& store) { writeTexts(store); });
    profile.write([&live](CProfileStore& store) {
        LoadSettings(store, SettingsEnvironment {});
        EXPECT_EQ(live.basic.basecallerText, u"RelTrace"_s);
        live.basic.fuseTrace = 321;
        SaveSettings(store);
    });
    registerSettingsPart(SettingsPart::enhancement, {}, {});
    EXPECT_EQ(profile.load().basic.fuseTrace, 321);
}

} // namespace

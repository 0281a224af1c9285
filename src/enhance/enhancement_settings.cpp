/*
 * Moves EnhancementSettings to and from named entries in the settings section of a profile store.
 * Loading starts from a default-built record, so any entry the store lacks keeps its default. The
 * two connectivity flags share one integer entry as bits. The numeric options of both records
 * travel as binary blocks, and the text choices travel as separate strings.
 * registerEnhancementSettings hooks load and save into the program's settings parts, both bound by
 * reference to one record, which by default is the static one that enhancementSettings returns.
 */
#include "enhancement_settings.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

using namespace Qt::StringLiterals;

namespace {
// Entry names within settingsSection; renaming one leaves values stored under the old name unread.
const QString initName = u"Lumicall init"_s;
const QString lastDirName = u"Lumicall last dir"_s;
const QString outputName = u"Lumicall output"_s;
const QString traceOutputName = u"Lumicall traceOutput"_s;
const QString seqOutputName = u"Lumicall seqOutput"_s;
const QString phdOutputName = u"Lumicall phd1Output"_s;
const QString basecallerName = u"Lumicall basecaller"_s;
const QString signalStartName = u"Lumicall signalStartPeak"_s;
const QString optionsName = u"Lumicall options"_s;
const QString advancedOptionsName = u"Lumicall advanced options"_s;
const QString guiName = u"gui"_s;

// 3 has bit 2 set and bit 4 clear, so a store without the entry means the check is pending and no
// proxy details are asked, matching the struct's defaults.
constexpr int32_t initDefault = 3;
constexpr int32_t checkPendingBit = 2;
constexpr int32_t askProxyBit = 4;

// A missing entry keeps current, which is the default already in the record being loaded.
QString readText(const CProfileStore& store, const QString& name, const QString& current)
{
    return store.text(settingsSection, name).value_or(current);
}

void readTexts(const CProfileStore& store, EnhancementSettings& s)
{
    // Folders fall back to empty rather than the record's value, and stored folders are cut to
    // lumicallFolderMaxLength characters.
    s.basic.lastDir = readText(store, lastDirName, QString()).left(lumicallFolderMaxLength);
    s.basic.outputDir = readText(store, outputName, QString()).left(lumicallFolderMaxLength);
    s.basic.traceOutputText = readText(store, traceOutputName, s.basic.traceOutputText);
    s.basic.seqOutputText = readText(store, seqOutputName, s.basic.seqOutputText);
    s.basic.phdOutputText = readText(store, phdOutputName, s.basic.phdOutputText);
    s.basic.basecallerText = readText(store, basecallerName, s.basic.basecallerText);
    s.advanced.signalStartText = readText(store, signalStartName, s.advanced.signalStartText);
}

// The automatic program is found through the Windows registry, which this
// platform has not got: without a stored answer it counts as not installed.
bool readAutoLumicall(const CProfileStore& store)
{
    // A missing entry reads as -1, so only a stored positive number counts as installed; the 0
    // that save writes reads back as false.
    return store.number(settingsSection, guiName).value_or(-1) > 0;
}
} // namespace

EnhancementSettings& enhancementSettings()
{
    // A function-local static: built on first call and kept as the one running copy for the rest
    // of the program.
    static EnhancementSettings settings;
    return settings;
}

EnhancementSettings loadEnhancementSettings(const CProfileStore& store)
{
    EnhancementSettings s;
    const int32_t init = store.number(settingsSection, initName).value_or(initDefault);
    // For example, a stored 6 sets both flags, 2 sets only the pending check, and 0 clears both.
    s.connectivityCheckPending = (init & checkPendingBit) != 0;
    s.askProxyDetails = (init & askProxyBit) != 0;
    readTexts(store, s);
    // Each block is applied only when the store has it; otherwise that record keeps its defaults.
    if (const auto block = store.binary(settingsSection, optionsName))
        applyOptionsBlock(*block, s.basic);
    if (const auto block = store.binary(settingsSection, advancedOptionsName))
        applyAdvancedOptionsBlock(*block, s.advanced);
    s.autoLumicallInstalled = readAutoLumicall(store);
    return s;
}

void saveEnhancementSettings(CProfileStore& store, const EnhancementSettings& s)
{
    // Only bits 2 and 4 are written back, so other bits in the stored value are dropped: a stored
    // 3 with the check still pending is saved as 2.
    const int32_t init = (s.connectivityCheckPending ? checkPendingBit : 0) + (s.askProxyDetails ? askProxyBit : 0);
    store.WriteProfileInt(settingsSection, initName, init);
    store.WriteProfileString(settingsSection, lastDirName, s.basic.lastDir);
    store.WriteProfileString(settingsSection, outputName, s.basic.outputDir);
    store.WriteProfileString(settingsSection, traceOutputName, s.basic.traceOutputText);
    store.WriteProfileString(settingsSection, seqOutputName, s.basic.seqOutputText);
    store.WriteProfileString(settingsSection, phdOutputName, s.basic.phdOutputText);
    store.WriteProfileString(settingsSection, basecallerName, s.basic.basecallerText);
    store.WriteProfileString(settingsSection, signalStartName, s.advanced.signalStartText);
    store.WriteProfileBinary(settingsSection, optionsName, optionsBlock(s.basic));
    store.WriteProfileBinary(settingsSection, advancedOptionsName, advancedOptionsBlock(s.advanced));
    // Saved as 1 or 0, which readAutoLumicall turns back into true or false.
    store.WriteProfileInt(settingsSection, guiName, s.autoLumicallInstalled ? 1 : 0);
}

void registerEnhancementSettings(EnhancementSettings& settings)
{
    // Both lambdas capture settings by reference, so the record must outlive the registration; a
    // load replaces it whole.
    registerSettingsPart(
        SettingsPart::enhancement,
        [&settings](const SettingsLoadContext& context) { settings = loadEnhancementSettings(context.store); },
        [&settings](CProfileStore& store) { saveEnhancementSettings(store, settings); });
}

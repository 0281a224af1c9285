#include "blast_settings.h"

#include "blast_addresses.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
const QString urlName = u"BLAST URL"_s;
const QString programName = u"BLAST prog"_s;
const QString databaseName = u"BLAST db"_s;
const QString expectName = u"BLAST expect"_s;
const QString browserName = u"BLAST Browser"_s;
const QString wordSizeName = u"BLAST word size"_s;
const QString gapCostsName = u"BLAST gap costs"_s;
const QString matrixName = u"BLAST matrix2"_s;
const QString legacyMatrixName = u"BLAST matrix"_s;
const QString filtersName = u"BLAST filters"_s;

constexpr int32_t lowComplexityBit = 1;
constexpr int32_t maskLookupOnlyBit = 4;

// Where the values come from: this version's section, or the old top level
// where every number was a text holding decimal digits.
class BlastValues {
public:
    BlastValues(const CProfileStore& store, bool legacy) : m_store(store), m_legacy(legacy) {}

    int32_t number(const QString& name, int32_t defaultValue) const
    {
        const std::optional<int32_t> value =
            m_legacy ? m_store.legacyNumber(name) : m_store.number(settingsSection, name);
        return value.value_or(defaultValue);
    }
    QString text(const QString& name, const QString& defaultValue) const
    {
        return m_store.text(section(), name).value_or(defaultValue);
    }

private:
    QString section() const { return m_legacy ? QString() : settingsSection; }

    const CProfileStore& m_store;
    bool m_legacy;
};

// The old numbering had no PAM250 (index 2 today): the matrices from there
// on moved up by one.
int32_t currentMatrixIndex(int32_t legacyIndex)
{
    return legacyIndex > 1 ? legacyIndex + 1 : legacyIndex;
}

BlastSettings readValues(const BlastValues& values, bool legacy)
{
    const BlastSettings defaults;
    BlastSettings settings;
    settings.blastUrl = values.text(urlName, QString());
    if (settings.blastUrl.isEmpty())
        settings.blastUrl = defaultBlastUrl();
    settings.blastProgram = values.number(programName, defaults.blastProgram);
    settings.blastDatabase = values.text(databaseName, defaults.blastDatabase);
    settings.blastExpect = values.text(expectName, defaults.blastExpect).left(blastExpectMaxLength);
    settings.blastBrowser = values.number(browserName, 1) != 0;
    settings.blastWordSize = values.number(wordSizeName, defaults.blastWordSize);
    settings.blastGapCosts = values.number(gapCostsName, defaults.blastGapCosts);
    settings.blastMatrix = legacy ? currentMatrixIndex(values.number(legacyMatrixName, 3))
                                  : values.number(matrixName, defaults.blastMatrix);
    const int32_t filters = values.number(filtersName, lowComplexityBit);
    settings.lowComplexity = (filters & lowComplexityBit) != 0;
    settings.maskLookupOnly = (filters & maskLookupOnlyBit) != 0;
    return settings;
}
} // namespace

BlastSettings& blastSettings()
{
    static BlastSettings settings;
    return settings;
}

QString withoutDescription(const QString& databaseId)
{
    const qsizetype open = databaseId.indexOf(u'(');
    if (open < 0)
        return databaseId;
    qsizetype end = open;
    while (end > 0 && databaseId[end - 1] == u' ')
        --end;
    return databaseId.left(end);
}

BlastSettings loadBlastSettings(const SettingsLoadContext& context)
{
    const bool noAddress = context.store.text(settingsSection, urlName).value_or(QString()).isEmpty();
    const bool legacy = noAddress && context.legacyOpened;
    BlastSettings settings = readValues(BlastValues(context.store, legacy), legacy);
    settings.blastUrl = withCurrentDefault(settings.blastUrl);
    settings.blastDatabase = withoutDescription(settings.blastDatabase);
    return settings;
}

void saveBlastSettings(CProfileStore& store, const BlastSettings& settings)
{
    store.WriteProfileString(settingsSection, urlName, settings.blastUrl);
    store.WriteProfileInt(settingsSection, programName, settings.blastProgram);
    store.WriteProfileString(settingsSection, databaseName, settings.blastDatabase);
    store.WriteProfileString(settingsSection, expectName, settings.blastExpect);
    store.WriteProfileInt(settingsSection, browserName, settings.blastBrowser ? 1 : 0);
    store.WriteProfileInt(settingsSection, wordSizeName, settings.blastWordSize);
    store.WriteProfileInt(settingsSection, gapCostsName, settings.blastGapCosts);
    store.WriteProfileInt(settingsSection, matrixName, settings.blastMatrix);
    const int32_t filters = (settings.maskLookupOnly ? maskLookupOnlyBit : 0) +
                            (settings.lowComplexity ? lowComplexityBit : 0);
    store.WriteProfileInt(settingsSection, filtersName, filters);
}

void registerBlastSettings(BlastSettings& settings)
{
    registerSettingsPart(
        SettingsPart::blast,
        [&settings](const SettingsLoadContext& context) { settings = loadBlastSettings(context); },
        [&settings](CProfileStore& store) { saveBlastSettings(store, settings); });
}

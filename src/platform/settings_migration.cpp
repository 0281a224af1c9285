#include "settings_migration.h"

#include "profile_store.h"

namespace {
const char* const legacyColourNames[traceColorCount] = {"G color", "A color", "T color", "C color",
                                                        "N color", "F0 color", "F1 color", "F2 color"};
// Indices into legacyPalette used when no old value can be read.
constexpr int legacyDefaultIndices[traceColorCount] = {8, 1, 0, 2, 4, 8, 3, 0};
constexpr uint32_t legacyLastIndex = 8;
} // namespace

TraceColors migratedTraceColors(const CProfileStore& store)
{
    TraceColors colors{};
    for (int i = 0; i < traceColorCount; ++i) {
        const std::optional<int32_t> stored = store.legacyNumber(QString::fromLatin1(legacyColourNames[i]));
        uint32_t index = stored ? static_cast<uint32_t>(*stored) : static_cast<uint32_t>(legacyDefaultIndices[i]);
        if (index > legacyLastIndex)
            index = legacyLastIndex;
        colors[i] = legacyPalette[index];
    }
    return colors;
}

// Old values: bit value 2 all frames on one line, bit value 4 three lines,
// otherwise multiples of 8 chose a single frame.
TranslationMode translationModeFromLegacy(int32_t value)
{
    if (value & 2)
        return TranslationMode::OneLine;
    if (value & 4)
        return TranslationMode::ThreeLines;
    if (value < 8)
        return TranslationMode::None;
    const int32_t mode = value / 8 + 2;
    if (mode >= translationModeCount)
        return TranslationMode::None;
    return static_cast<TranslationMode>(mode);
}

TranslationMode migratedTranslationMode(const CProfileStore& store)
{
    const std::optional<int32_t> stored = store.legacyNumber(QStringLiteral("Translate"));
    return stored ? translationModeFromLegacy(*stored) : TranslationMode::None;
}

void migrateExportExtensions(const CProfileStore& store, const ExportExtensions& stored, ExportExtensions& result)
{
    constexpr int oldFormatCount = sequenceFormatCount - 1;
    constexpr int oldFastqPosition = 3;
    for (int i = 0; i < oldFormatCount; ++i) {
        if (!stored[i].isEmpty())
            continue;
        const QString old = store.text(QString(), exportExtensionName(i)).value_or(QString());
        if (!old.isEmpty())
            result[i < oldFastqPosition ? i : i + 1] = old;
    }
}

#include "settings.h"

#include "profile_store.h"
#include "settings_migration.h"
#include "settings_table.h"

// Zero until ResetSettings below gives them their defaults during start-up
// of the program, before main runs.
namespace settings {
int32_t updateCheckTime;
int32_t updateCheckBits;
int32_t winposX;
int32_t winposY;
int32_t winsizeX;
int32_t winsizeY;
bool btnText;
int32_t font;
TraceColors traceColors;
int32_t printXZoom;
int32_t printYZoom;
bool printBold;
bool largeMargin;
bool printWindowZoom;
bool printFit;
bool landscape;
bool allPages;
int32_t firstPage;
int32_t lastPage;
bool printCutoffs;
int32_t pictureXScale;
int32_t pictureYScale;
int32_t picturePen;
int32_t pictureNumbering;
int32_t exportFormat;
int32_t openType;
int32_t saveType;
int32_t exportBlock;
int32_t exportBPL;
bool exportNumbering;
bool exportTrim5Opt;
int32_t exportTrim5;
int32_t exportLength;
bool openTrimQuality;
bool trimQuality;
bool openTrim5Opt;
int32_t exportWindow;
int32_t exportMinQ;
bool useFilename;
int32_t xZoom;
int32_t yZoom;
bool autoYZoom;
bool continuousEdit;
bool originalSequence;
bool confidenceValues;
bool ignoreName;
TranslationMode translationMode;
bool autoFrame;
QString findText;
bool enableDrag;
std::array<QString, sequenceFormatCount> exportExtensions;
int32_t shortcuts;
bool findAlign;
int32_t findScore;
bool removeVector;
bool openCutoff;
int32_t vectorScore;
int32_t geneticCode;
int32_t filesAssocs;
int32_t setup3;
} // namespace settings

namespace {

class DefaultsVisitor : public SettingsVisitor {
public:
    void boolean(const QString&, bool& value, bool defaultValue) override { value = defaultValue; }
    void number(const QString&, int32_t& value, int32_t defaultValue, NumberCheck check) override
    {
        value = check.apply(defaultValue);
    }
    void text(const QString&, QString& value) override { value.clear(); }
    void colours(TraceColors& colors) override { colors = defaultTraceColors; }
    void translation(TranslationMode& mode, bool& autoFrame) override
    {
        mode = TranslationMode::None;
        autoFrame = false;
    }
    void extensions(ExportExtensions& extensions) override { extensions = builtInExportExtensions(); }
    void setup(int32_t& setup3) override { setup3 = setup3Default; }
};

class LoadVisitor : public SettingsVisitor {
public:
    LoadVisitor(CProfileStore& store, bool migrate) : m_store(store), m_migrate(migrate) {}

    void boolean(const QString& name, bool& value, bool defaultValue) override
    {
        const std::optional<int32_t> stored = m_store.number(settingsSection, name);
        value = stored ? *stored != 0 : defaultValue;
    }

    void number(const QString& name, int32_t& value, int32_t defaultValue, NumberCheck check) override
    {
        value = check.apply(m_store.GetProfileInt(settingsSection, name, defaultValue));
    }

    void text(const QString& name, QString& value) override
    {
        value = m_store.GetProfileString(settingsSection, name, QString());
    }

    void colours(TraceColors& colors) override
    {
        if (m_migrate) {
            colors = migratedTraceColors(m_store);
            return;
        }
        for (int i = 0; i < traceColorCount; ++i) {
            const std::optional<int32_t> stored = m_store.number(settingsSection, colourName(i));
            colors[i] = stored ? static_cast<ColorRef>(*stored) : defaultTraceColors[i];
        }
    }

    void translation(TranslationMode& mode, bool& autoFrame) override
    {
        if (m_migrate && !m_store.contains(settingsSection, translate2Name)) {
            mode = migratedTranslationMode(m_store);
            autoFrame = false;
            return;
        }
        const int32_t stored = m_store.GetProfileInt(settingsSection, translate2Name, translate2Default);
        mode = static_cast<TranslationMode>(checkIndex(translationModeCount).apply(stored));
        boolean(autoFrameName, autoFrame, false);
    }

    void extensions(ExportExtensions& extensions) override
    {
        ExportExtensions stored;
        for (int i = 0; i < sequenceFormatCount; ++i)
            stored[i] = m_store.GetProfileString(settingsSection, exportExtensionName(i), QString());
        extensions = stored;
        if (m_migrate)
            migrateExportExtensions(m_store, stored, extensions);
        for (int i = 0; i < sequenceFormatCount; ++i) {
            if (extensions[i].isEmpty())
                extensions[i] = builtInExportExtensions()[i];
            extensions[i].truncate(exportExtensionMaxLength);
        }
    }

    // The first run after installation is acted on once only, even when the
    // program does not get as far as saving its settings.
    void setup(int32_t& setup3) override
    {
        setup3 = m_store.GetProfileInt(settingsSection, setup3Name, setup3Default);
        if (setup3 == 0)
            return;
        m_store.WriteProfileInt(settingsSection, setup3Name, 0);
        m_store.flush();
    }

private:
    CProfileStore& m_store;
    bool m_migrate;
};

// Numbers are written as they would read back; a check that needs the
// load's facts (the number of genetic codes) is left to the next load.
class SaveVisitor : public SettingsVisitor {
public:
    explicit SaveVisitor(CProfileStore& store) : m_store(store) {}

    void boolean(const QString& name, bool& value, bool) override
    {
        m_store.WriteProfileInt(settingsSection, name, value ? 1 : 0);
    }

    void number(const QString& name, int32_t& value, int32_t, NumberCheck check) override
    {
        m_store.WriteProfileInt(settingsSection, name, check.dependsOnEnvironment() ? value : check.apply(value));
    }

    void text(const QString& name, QString& value) override { m_store.WriteProfileString(settingsSection, name, value); }

    void colours(TraceColors& colors) override
    {
        for (int i = 0; i < traceColorCount; ++i)
            m_store.WriteProfileInt(settingsSection, colourName(i), static_cast<int32_t>(colors[i]));
    }

    void translation(TranslationMode& mode, bool& autoFrame) override
    {
        m_store.WriteProfileInt(settingsSection, translate2Name, static_cast<int32_t>(mode));
        boolean(autoFrameName, autoFrame, false);
    }

    void extensions(ExportExtensions& extensions) override
    {
        for (int i = 0; i < sequenceFormatCount; ++i)
            m_store.WriteProfileString(settingsSection, exportExtensionName(i), extensions[i]);
    }

    void setup(int32_t&) override {}

private:
    CProfileStore& m_store;
};

static_assert(static_cast<int>(SettingsPart::proxy) + 1 == settingsPartCount);

struct PartHooks {
    SettingsLoadHook load;
    SettingsSaveHook save;
};

std::array<PartHooks, settingsPartCount>& partHooks()
{
    static std::array<PartHooks, settingsPartCount> hooks;
    return hooks;
}

[[maybe_unused]] const bool defaultsApplied = (ResetSettings(), true);

} // namespace

void ResetSettings(const SettingsEnvironment& environment)
{
    DefaultsVisitor defaults;
    visitSettings(defaults, environment);
}

bool LoadSettings(CProfileStore& store, const SettingsEnvironment& environment)
{
    // Versions before this one stored no colour references; their values
    // are taken over once, and from then on the new ones are written.
    const bool migrate = !store.contains(settingsSection, colourName(colorG));
    LoadVisitor loader(store, migrate);
    visitSettings(loader, environment);
    const SettingsLoadContext context{store, migrate};
    for (const PartHooks& part : partHooks()) {
        if (part.load)
            part.load(context);
    }
    return settings::setup3 != 0;
}

void SaveSettings(CProfileStore& store)
{
    SaveVisitor saver(store);
    visitSettings(saver, SettingsEnvironment{});
    for (const PartHooks& part : partHooks()) {
        if (part.save)
            part.save(store);
    }
    store.flush();
}

void registerSettingsPart(SettingsPart part, SettingsLoadHook load, SettingsSaveHook save)
{
    PartHooks& hooks = partHooks()[static_cast<size_t>(part)];
    hooks.load = std::move(load);
    hooks.save = std::move(save);
}

#include "vector_settings.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

LegacyVectorValue legacyVectorValues(const CProfileStore& store)
{
    return [&store](const QString& name) { return store.text(settingsSection, name); };
}

void registerVectorLibrarySettings(CVectorSeqs& library, const QStringList& folders, const QString& saveFolder)
{
    registerSettingsPart(
        SettingsPart::vectorLibrary,
        [&library, folders](const SettingsLoadContext& context) {
            library = loadVectorLibrary(folders, legacyVectorValues(context.store));
        },
        // A library that cannot be written at exit is not worth a message:
        // the previous file stays as it was.
        [&library, saveFolder](CProfileStore&) { saveVectorLibrary(library, saveFolder); });
}

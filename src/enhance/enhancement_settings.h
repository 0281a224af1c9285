#pragma once
// The remote enhancement's part of the settings section: both records, the
// first-use connectivity flags and whether the separate automatic Lumicall
// program is installed. Loaded with the program's settings, saved with them.

#include "lumicall_settings.h"

class CProfileStore;
struct SettingsLoadContext;

struct EnhancementSettings {
    LumicallSettings basic;
    LumicallAdvancedSettings advanced;
    bool connectivityCheckPending = true; // "Lumicall init", value 2
    bool askProxyDetails = false;         // "Lumicall init", value 4
    bool autoLumicallInstalled = false;   // "gui"
};

// The values as the program has them while it runs.
EnhancementSettings& enhancementSettings();

// Starts from the defaults and reads what the store holds.
EnhancementSettings loadEnhancementSettings(const CProfileStore& store);
void saveEnhancementSettings(CProfileStore& store, const EnhancementSettings& settings);

// Makes LoadSettings fill settings and SaveSettings write them.
void registerEnhancementSettings(EnhancementSettings& settings = enhancementSettings());

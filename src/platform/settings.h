#pragma once
// The program's settings: one process-wide variable per stored value, read
// once at start-up (LoadSettings), changed in memory while the program runs
// and written back at exit (SaveSettings). All of them live in the section
// "Settings" of the profile store under the names given beside them.
//
// Other parts of the program keep further values in the same section (the
// vector library, BLAST, remote enhancement, proxy). They register a load
// and a save function with registerSettingsPart; LoadSettings and
// SaveSettings call those after their own values, always in the order of
// SettingsPart, whatever the order of registration.

#include "settings_types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class CProfileStore;

// The section that holds the settings.
inline const QString settingsSection = QStringLiteral("Settings");

namespace settings {

extern int32_t updateCheckTime;   // "Update Check Time"
extern int32_t updateCheckBits;   // "UpdateCheck": only bits 7 (value 128) and 8 (value 256) are kept
extern int32_t winposX;           // "winposX", not negative
extern int32_t winposY;           // "winposY", not negative
extern int32_t winsizeX;          // "winsizeX"
extern int32_t winsizeY;          // "winsizeY"
extern bool btnText;              // "BtnText"
extern int32_t font;              // "Font": a DisplayFontKind, 0 … 2
extern TraceColors traceColors;   // "G colorref" … "N colorref", "F0 colorref" … "F2 colorref"
extern int32_t printXZoom;        // "Print X Zoom", per cent, at least 5
extern int32_t printYZoom;        // "Print Y Zoom", per cent, at least 5
extern bool printBold;            // "Print Bold"
extern bool largeMargin;          // "Large Margin"
extern bool printWindowZoom;      // "Print Window Zoom"
extern bool printFit;             // "Print Fit"
extern bool landscape;            // "Landscape"
extern bool allPages;             // "All Pages"
extern int32_t firstPage;         // "First Page"
extern int32_t lastPage;          // "Last Page"
extern bool printCutoffs;         // "Print Cutoffs"
extern int32_t pictureXScale;     // "Picture X-scale", per cent
extern int32_t pictureYScale;     // "Picture Y-scale", per cent
extern int32_t picturePen;        // "Picture Pen"
extern int32_t pictureNumbering;  // "Picture Numbering"
extern int32_t exportFormat;      // "Export Format", 0 … 6
extern int32_t openType;          // "Open Type", 1 … 5
extern int32_t saveType;          // "Save Type", 1 … 2
extern int32_t exportBlock;       // "Export Block", at least 1
extern int32_t exportBPL;         // "Export BPL", at least 1
extern bool exportNumbering;      // "Export Numbering"
extern bool exportTrim5Opt;       // "Export Trim 5 Opt"
extern int32_t exportTrim5;       // "Export Trim 5"
extern int32_t exportLength;      // "Export Length"
extern bool openTrimQuality;      // "Open Trim Quality"
extern bool trimQuality;          // "Trim Quality"
extern bool openTrim5Opt;         // "Open Trim 5 Opt"
extern int32_t exportWindow;      // "Export Window", at least 1
extern int32_t exportMinQ;        // "Export Min Q"
extern bool useFilename;          // "Use filename"
extern int32_t xZoom;             // "X Zoom"
extern int32_t yZoom;             // "Y Zoom"
extern bool autoYZoom;            // "Auto Y Zoom"
extern bool continuousEdit;       // "Continuous edit"
extern bool originalSequence;     // "Original Sequence"
extern bool confidenceValues;     // "Confidence Values"
extern bool ignoreName;           // "Ignore Name"
extern TranslationMode translationMode; // "Translate2"
extern bool autoFrame;            // "Auto Frame"
extern QString findText;          // "Find"
extern bool enableDrag;           // "Enable drag"
extern std::array<QString, sequenceFormatCount> exportExtensions; // "Export Extension0" … "Export Extension6"
extern int32_t shortcuts;         // "Shortcuts": bits 0 … 2
extern bool findAlign;            // "Find Align"
extern int32_t findScore;         // "Find Score", per cent
extern bool removeVector;         // "Remove vector"
extern bool openCutoff;           // "Open cutoff"
extern int32_t vectorScore;       // "Vector Score", per cent
extern int32_t geneticCode;       // "Genetic code": an index into the genetic code list
extern int32_t filesAssocs;       // "Files Assocs": bit 0 ".ab1", bit 1 ".scf", bit 3 ".ztr"
extern int32_t setup3;            // "Setup3" as read: not 0 on the first run after installation

} // namespace settings

// Longest default file name extension of an export format, in characters.
constexpr int exportExtensionMaxLength = 7;

// Facts about the machine and the program that some defaults and checks need.
struct SettingsEnvironment {
    int32_t workAreaRight = 0;    // right edge of the desktop work area: default window size
    int32_t geneticCodeCount = 0; // genetic codes loaded: "Genetic code" must index one
};

// Sets every value above to its default (a first start without migration).
void ResetSettings(const SettingsEnvironment& environment = {});

// Reads every value, migrating the values of older versions when the store
// holds none of this version's colours, then runs the registered parts.
// A first run after installation ("Setup3" not 0) writes "Setup3" back as
// 0 at once. Returns whether this was such a first run. Never fails: what
// cannot be read takes its default.
bool LoadSettings(CProfileStore& store, const SettingsEnvironment& environment);

// Writes every value (except "Setup3") and then the registered parts, and
// commits the file. A write that fails is not reported.
void SaveSettings(CProfileStore& store);

// Further values in the settings section, loaded and saved in this order.
enum class SettingsPart { vectorLibrary, blast, enhancement, proxy };
constexpr int settingsPartCount = 4;

struct SettingsLoadContext {
    CProfileStore& store;
    // The old top-level values were consulted (no colours of this version
    // were stored); a part with values of its own to migrate reads them
    // then, through CProfileStore with the empty section name.
    bool legacyOpened;
};

using SettingsLoadHook = std::function<void(const SettingsLoadContext&)>;
using SettingsSaveHook = std::function<void(CProfileStore&)>;

// Sets the functions of one part, replacing any set before; empty functions
// remove them.
void registerSettingsPart(SettingsPart part, SettingsLoadHook load, SettingsSaveHook save);

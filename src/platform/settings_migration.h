#pragma once
// Values written by versions older than the "Settings" section: they lived
// at the top level of the profile as strings holding decimal numbers.

#include "settings_table.h"

class CProfileStore;

// The colours of the old versions' palette, which they stored by index.
constexpr std::array<ColorRef, 9> legacyPalette = {
    makeColorRef(255, 0, 0),     makeColorRef(0, 128, 64),  makeColorRef(0, 0, 255),
    makeColorRef(191, 191, 0),   makeColorRef(255, 0, 255), makeColorRef(0, 255, 255),
    makeColorRef(127, 0, 0),     makeColorRef(127, 127, 127), makeColorRef(0, 0, 0),
};

// The eight display colours from the old palette indices ("G color" …
// "F2 color"); a missing or malformed index takes the old default.
TraceColors migratedTraceColors(const CProfileStore& store);

// The translation mode from the old "Translate" value; None when absent.
TranslationMode migratedTranslationMode(const CProfileStore& store);
TranslationMode translationModeFromLegacy(int32_t value);

// Fills the extensions of formats 0 … 5 that were stored empty with the old
// values of the same names. The old list had no FASTQ, so its entries from
// 3 on belong to the format after.
void migrateExportExtensions(const CProfileStore& store, const ExportExtensions& stored, ExportExtensions& result);

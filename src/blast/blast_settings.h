#pragma once
// The BLAST search's settings: kept in the settings section, loaded with
// the program's settings and saved with them at exit.

#include <QString>
#include <cstdint>

class CProfileStore;
struct SettingsLoadContext;

struct BlastSettings {
    QString blastUrl;                 // "BLAST URL"
    int32_t blastProgram = 0;         // "BLAST prog": an index of blastProgramItems
    QString blastDatabase = QStringLiteral("nr"); // "BLAST db"
    QString blastExpect;              // "BLAST expect", at most blastExpectMaxLength characters
    bool blastBrowser = true;         // "BLAST Browser"
    int32_t blastWordSize = 1;        // "BLAST word size": an index of the blastn word sizes
    int32_t blastGapCosts = 1;        // "BLAST gap costs"
    int32_t blastMatrix = 4;          // "BLAST matrix2"
    bool lowComplexity = true;        // "BLAST filters", value 1
    bool maskLookupOnly = false;      // "BLAST filters", value 4
    // The word size index of the programs other than blastn: not stored.
    int32_t otherWordSize = 0;
};

constexpr qsizetype blastExpectMaxLength = 11;

// The values as the program has them while it runs.
BlastSettings& blastSettings();

// A database ID without anything from its first "(" on, nor the spaces
// before that.
QString withoutDescription(const QString& databaseId);

// Reads the values: from the old top-level values when this version stored
// no address and those were opened, else from the settings section. An
// earlier default address becomes the current one.
BlastSettings loadBlastSettings(const SettingsLoadContext& context);
void saveBlastSettings(CProfileStore& store, const BlastSettings& settings);

// Makes LoadSettings fill settings and SaveSettings write them.
void registerBlastSettings(BlastSettings& settings = blastSettings());

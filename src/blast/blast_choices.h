#pragma once
// What the BLAST search offers: the search programs, the database table of
// each program, the expect values, word sizes, matrices and gap costs, and
// which database a program change keeps.

#include <QString>
#include <cstdint>
#include <span>

enum class BlastProgram : int32_t { blastn = 0, blastx = 1, tblastx = 2 };
constexpr int32_t blastProgramCount = 3;

struct BlastDatabase {
    const char* id;
    const char* description;
};

struct GapCosts {
    int32_t open;
    int32_t extend;
};

// The items of the program choice, for example
// "Nucleotide vs nucleotide database (blastn)".
std::span<const char* const> blastProgramItems();
// The name sent for a program: its item's text between the last "(" and
// the closing ")"; empty for an index that names no program.
QString blastProgramName(int32_t program);

// The databases a program searches; the nucleotide list for an index that
// names no program.
std::span<const BlastDatabase> blastDatabases(int32_t program);
inline const QString userSpecifiedItem = QStringLiteral("User-specified (enter ID below)");

std::span<const char* const> blastExpectItems();
std::span<const char* const> blastWordSizes(int32_t program);
std::span<const char* const> blastMatrices();
std::span<const GapCosts> blastGapCosts();
// The pair of a gap cost index: the first for a negative index, the last
// for one past the end.
GapCosts gapCostsAt(int32_t index);

// The text of entry index of a list, empty when there is no such entry.
QString itemAt(std::span<const char* const> items, int32_t index);

// The database entry a program shows for an ID, and the ID that goes with
// it. entry is the table size when the entry is "User-specified".
struct DatabaseChoice {
    int32_t entry = 0;
    QString id;
};
// The entry with that ID (in any case); else the counterpart of the ID in
// this table; else, for an ID of another table, the first entry; else the
// user's own ID under "User-specified".
DatabaseChoice chooseDatabase(int32_t program, const QString& id);
// The entry with that ID (in any case), or the table size when none has it.
int32_t databaseEntry(int32_t program, const QString& id);

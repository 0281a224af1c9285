#pragma once
// The start of a BLAST request as the search dialog's "Send" makes it from
// the user's choices: the program, the database and the search parameters.

#include "blast_query.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

struct BlastSettings;

// What the dialog shows when the user presses "Send".
struct BlastForm {
    QString urlText;
    int32_t program = 0;
    QString databaseIdText;     // the ID edit box
    int32_t databaseEntry = 0;  // in the program's table; its size for "User-specified"
    QString fromText;           // 1-based first base
    QString toText;             // 1-based last base
    QString expectText;
    int32_t wordSizeIndex = 0;  // in the program's word sizes; -1 for none
    int32_t matrixIndex = 0;    // -1 for none
    int32_t gapCostsIndex = 0;  // -1 for none
    bool browser = true;
    bool lowComplexity = true;
    bool maskLookupOnly = false;
};

constexpr qsizetype databaseIdMaxLength = 127;

struct BlastRequestStart {
    QByteArray text;  // "CMD=Put&PROGRAM=..." up to the filter
    QueryRange range; // the range the user chose
};

// Builds the request's start and keeps the choices in settings. shown is
// the range the dialog opened with; an empty From or To box keeps its end.
BlastRequestStart blastRequestStart(const BlastForm& form, QueryRange shown, int32_t sequenceLength,
                                    BlastSettings& settings);

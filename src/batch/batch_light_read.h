#pragma once
// What the batch exports read of a trace file, without opening it as a
// document: for sequence export the base calls, name, date, trims and
// orientation; for trace data export the processed channels. ABIF files,
// the common case of large batches, are read straight from their directory
// without decoding any signal; SCF and ZTR files go through their readers.

#include "formats/base_calls.h"
#include "formats/run_date_time.h"
#include "formats/traces.h"

#include <QString>
#include <cstdint>

struct ExportedRead {
    CBaseCalls calls;    // as stored in the file (letters and quality; positions where trims need them)
    QString name;        // the name the file gives; empty when it gives none
    RunDateTime date;    // the end of the run; empty when the file gives none
    int32_t leftTrim = -1;  // base index; -1 none
    int32_t rightTrim = -1; // base index; -1 none
    bool reversed = false;  // the file holds the read reverse-complemented
};

// Both raise CInvalidFileException (with the path) for a file that is not a
// readable trace, CFileException when it cannot be opened.
ExportedRead readForSequenceExport(const QString& path);
CTraces readProcessedChannels(const QString& path);

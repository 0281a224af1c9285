#pragma once
// Opening an ABIF file into the trace record.

#include "load_options.h"
#include "trim_pair.h"
#include "run_date_time.h"

#include <QString>
#include <cstdint>

class CAbiRead;
class CBaseCalls;
class CTraces;
struct TraceRecord;

// Fills a cleared record from the image already loaded in record.abif
// (fileName names the file). Returns the notice the caller shows the user,
// empty when there is none: a file with raw data only says so.
QString readAbifRecord(TraceRecord& record, const QString& fileName, const LoadOptions& options = {});

// The steps of opening, for readers that need only part of a file (the batch
// export). Lookups move the directory cursor, so keep the opening's order.
// Channels DATA firstNumber .. firstNumber+3 with their letters and S/N%.
void readAbifChannels(CAbiRead& abif, CTraces& traces, int32_t firstNumber);
// PBAS/PLOC/PCON number into calls (empty when PBAS or PLOC is missing).
void readAbifBaseCalls(CAbiRead& abif, CBaseCalls& calls, int32_t number);
// RUND/RUNT number; empty when RUND is missing.
RunDateTime readAbifRunDate(CAbiRead& abif, int32_t number);
// Base indices from CLRG 1 (first kept base) and CLRG 2 (bases kept); both
// -1 unless both exist, and a right index of 0 is none.
TrimPair readAbifClearRange(CAbiRead& abif);
// Sample positions from CCut 1, which count only when CLRG gave no trims;
// -1 where the entry has no value.
TrimPair readAbifCut(CAbiRead& abif);

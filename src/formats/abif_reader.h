#pragma once
// Opening an ABIF file into the trace record.

#include "load_options.h"
#include "run_date_time.h"

#include <QString>
#include <cstdint>

class CAbiRead;
class CBaseCalls;
class CInputFile;
class CTraces;
struct TraceRecord;

// Fills a cleared record from the file; raises CInvalidFileException.
void readAbif(CInputFile& file, TraceRecord& record, const LoadOptions& options = {});
// The same from an already loaded image in record.abif (fileName names the file).
void readAbifRecord(TraceRecord& record, const QString& fileName, const LoadOptions& options = {});

// The steps of opening, for readers that need only part of a file (the batch
// export). Lookups move the directory cursor, so keep the opening's order.
// Channels DATA firstNumber .. firstNumber+3 with their letters and S/N%.
void readAbifChannels(CAbiRead& abif, CTraces& traces, int32_t firstNumber);
// PBAS/PLOC/PCON number into calls (empty when PBAS or PLOC is missing).
void readAbifBaseCalls(CAbiRead& abif, CBaseCalls& calls, int32_t number);
// RUND/RUNT number; empty when RUND is missing.
RunDateTime readAbifRunDate(CAbiRead& abif, int32_t number);

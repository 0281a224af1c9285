#pragma once
// Helpers shared by the ABIF writing tests: writing and reading back, looking
// at the written directory, and comparing whole records.

#include "formats/trace_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Writes the record with writeAbif and opens the result with loadTrace;
// messages of the reader are swallowed.
TraceRecord writeAndRead(const TraceRecord& record, const QString& path);
// Opens a trace file the way the program does, swallowing messages.
TraceRecord readTrace(const QString& path);
// The written file's directory as loaded by the reader.
CAbiRead loadAbif(const QString& path);

// "TAG n" for each directory entry, in directory order.
QStringList directoryKeys(const CAbiRead& abif);
QString entryKey(const AbiEntry& e);
// The data bytes an entry holds (inline or not).
QByteArray entryData(const CAbiRead& abif, int32_t index);
// Index of the entry with this tag and number, by plain search (no cursor).
int32_t findEntry(const CAbiRead& abif, const char* tag, int32_t number);
// Whether entries are in ascending order of tag (as a big-endian number), then number.
bool isSortedDirectory(const CAbiRead& abif);

// GoogleTest checks of every record member except the source image and the
// entry indices, which expectSameEntryIndices compares by the entries they
// point at.
void expectSameCalls(const CBaseCalls& a, const CBaseCalls& b, const char* what);
void expectSameTraces(const CTraces& a, const CTraces& b, const char* what);
void expectSameRecord(const TraceRecord& expected, const TraceRecord& actual);
void expectSameEntryIndices(const TraceRecord& expected, const TraceRecord& actual);

// Base calls at the given peaks with letters cycling through ACGT and
// quality 20 + i % 30.
CBaseCalls makeCalls(const std::vector<int32_t>& positions);
// Four channels A, C, G, T of `points` samples with distinct values.
CTraces makeTraces(int32_t points, int32_t scale = 1);

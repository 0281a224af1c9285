#pragma once
// The texts of the Copy commands: the bases between the trims as plain text,
// FASTA or FASTQ, or their translation in one of the three forward frames.
// Lines end in CR LF; the trimmed ends are never part of a copy.

#include <QByteArray>
#include <QString>
#include <cstdint>

class CGeneticCode;
struct TraceRecord;

// The sample name as the FASTA and FASTQ headers carry it: UTF-8, with
// every space turned into "_" so the name stays one word.
QByteArray clipboardName(const QString& sampleName);

QByteArray plainTextCopy(const TraceRecord& record);
// 60 bases a line; a full last line keeps its line end, a shorter one has none.
QByteArray fastaCopy(const TraceRecord& record);
QByteArray fastqCopy(const TraceRecord& record);
// Frame 1, 2 or 3, counted from the first base of the calls. The last codon
// may reach up to two bases past the right trim. 60 letters a line, with no
// line end after the last letter.
QByteArray translationCopy(const TraceRecord& record, const CGeneticCode& code, int32_t frame);

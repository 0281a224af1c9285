#pragma once
// The comment block of an SCF file this program saves: KEY=value lines about
// the source, the sample and its edits.

#include <QByteArray>
#include <QString>

struct RunDateTime;
struct TraceRecord;

// The text of the block without its closing zero byte. documentPath names
// the file the record was opened from (DATN); today dates the save (EDIT).
QByteArray scfCommentText(const TraceRecord& record, const QString& documentPath, const RunDateTime& today);

// The longest NAME line the block holds, line feed included.
constexpr int scfNameLineLimit = 256;

#pragma once
// The part of a BLAST request that carries the query: which bases go, the
// range within them that the service is to search, and the header line.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct TraceRecord;

// Bases first ... end-1, counted from 0.
struct QueryRange {
    int32_t first = 0;
    int32_t end = 0;
    bool operator==(const QueryRange&) const = default;
};

// The range offered for a search: the bases between the trims, or the
// whole sequence when that leaves fewer than two bases.
QueryRange offeredQueryRange(const TraceRecord& record);

// The edited bases of a record as the request sends them.
QByteArray queryBases(const TraceRecord& record);

// The complete request: start, the result format, the query range where the
// whole sequence goes, and the query itself (header line and bases, without
// gaps "-" and spaces).
QByteArray blastRequestText(const QByteArray& start, const QByteArray& bases, const QString& sampleName,
                            QueryRange range);

// Bytes the sample name may take in the header line.
constexpr qsizetype headerNameMaxBytes = 124;

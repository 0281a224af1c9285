#include "blast_query.h"

#include "blast_encoding.h"

#include "export/sequence_export.h"
#include "formats/trace_record.h"

#include <algorithm>

namespace {
// Up to this length the service takes the whole sequence with the range to
// search; a longer one goes whole only when the range is most of it.
constexpr int64_t wholeSequenceLimit = 500000;

bool isGap(char c)
{
    return c == '-' || c == ' ';
}

// Gaps among the first count bases: the service never sees them, so they
// do not count in the positions it is given.
int32_t gapsBefore(const QByteArray& bases, int32_t count)
{
    int32_t gaps = 0;
    for (qsizetype i = 0; i < count && i < bases.size(); ++i)
        gaps += isGap(bases[i]) ? 1 : 0;
    return gaps;
}

// The name as UTF-8, cut to whole characters within the limit, with "_"
// for spaces, since the header line ends at the first space.
QByteArray headerName(const QString& sampleName)
{
    QByteArray name = sampleName.toUtf8();
    if (name.size() > headerNameMaxBytes) {
        qsizetype cut = headerNameMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return name.replace(' ', '_');
}

// The letters come from the trace file, which anyone may have written: they
// are encoded like the rest of the form, so a "&" or "#" among them cannot
// start another field of the request. Base letters encode to themselves.
void appendWithoutGaps(QByteArray& request, const QByteArray& bases, int32_t first, int32_t end)
{
    QByteArray letters;
    letters.reserve(end - first);
    for (int32_t i = first; i < end; ++i) {
        if (!isGap(bases[i]))
            letters += bases[i];
    }
    request += blastEncoded(letters);
}
} // namespace

QueryRange offeredQueryRange(const TraceRecord& record)
{
    const BaseRange between = basesBetweenTrims(record);
    if (between.count < 2)
        return {0, record.edited.size()};
    return {between.first, between.first + between.count};
}

QByteArray queryBases(const TraceRecord& record)
{
    const std::vector<uint8_t>& bases = record.edited.bases;
    return QByteArray(reinterpret_cast<const char*>(bases.data()), qsizetype(bases.size()));
}

QByteArray blastRequestText(const QByteArray& start, const QByteArray& bases, const QString& sampleName,
                            QueryRange range)
{
    const auto n = int32_t(qMin<qsizetype>(bases.size(), INT32_MAX));
    const int32_t first = std::clamp(range.first, 0, n);
    const int32_t end = std::clamp(range.end, 0, n);
    QByteArray request = start + "&FORMAT_TYPE=HTML&NCBI_GI=T";
    int32_t sentFirst = 0;
    int32_t sentEnd = n;
    const bool whole = first == 0 && end == n;
    if (!whole && (n <= wholeSequenceLimit || int64_t(end) - first >= int64_t(n) * 2 / 3)) {
        request += "&QUERY_FROM=" + QByteArray::number(first + 1 - gapsBefore(bases, first));
        request += "&QUERY_TO=" + QByteArray::number(end - gapsBefore(bases, end));
    } else if (!whole) {
        sentFirst = first;
        sentEnd = end;
    }
    request += "&QUERY=" + blastEncoded('>' + headerName(sampleName) + '\n');
    appendWithoutGaps(request, bases, sentFirst, sentEnd);
    return request;
}

#include "abif_writer.h"

#include "abif_write.h"
#include "byte_order.h"
#include "scf_comments.h"
#include "trace_record.h"

#include "platform/safe_write.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {
bool fitsShort(int32_t v)
{
    return v >= -32768 && v <= 32767;
}

// Shorts where every value fits, else longs.
void addIntegers(CAbiWrite& w, const char* tag, int32_t number, const int32_t* values, int32_t count)
{
    if (std::all_of(values, values + count, fitsShort))
        w.addShorts(tag, number, values, count);
    else
        w.addLongs(tag, number, values, count);
}

void addInteger(CAbiWrite& w, const char* tag, int32_t number, int32_t value)
{
    addIntegers(w, tag, number, &value, 1);
}

// CLRG 1 and 2: the first untrimmed base and the number of untrimmed bases.
void addTrims(CAbiWrite& w, const TraceRecord& r)
{
    if (r.leftTrim < 0 && r.rightTrim < 0)
        return;
    const int32_t n = r.edited.size();
    const int32_t left = r.leftTrim >= 0 ? r.edited.indexAtPosition(r.leftTrim) : 0;
    int32_t length = n - left;
    if (r.rightTrim >= 0)
        length = std::clamp(r.edited.indexAtPosition(r.rightTrim) - left, 0, n - left);
    const int32_t values[2] = {left, length};
    if (fitsShort(left) && fitsShort(length)) {
        w.addShorts("CLRG", 1, &values[0], 1);
        w.addShorts("CLRG", 2, &values[1], 1);
    } else {
        w.addLongs("CLRG", 1, &values[0], 1);
        w.addLongs("CLRG", 2, &values[1], 1);
    }
}

void addReversed(CAbiWrite& w, const TraceRecord& r)
{
    if (r.reversed)
        addInteger(w, "RevC", 1, 1);
}

void addCalls(CAbiWrite& w, int32_t number, const CBaseCalls& calls)
{
    const int32_t n = calls.size();
    w.addBytes("PBAS", number, abiChar, calls.bases.data(), n);
    if (calls.hasQualityValues())
        w.addBytes("PCON", number, abiChar, calls.quality.data(), n);
    addIntegers(w, "PLOC", number, calls.positions.data(), n);
}

bool samplesFitShorts(const CTraces& t)
{
    for (int32_t c = 0; c < t.channelCount; ++c)
        if (!std::all_of(t.channels[size_t(c)].samples.begin(), t.channels[size_t(c)].samples.end(), fitsShort))
            return false;
    return true;
}

// DATA first … first + channelCount − 1, FWO_ 1 and S/N% 1.
void addChannels(CAbiWrite& w, int32_t first, const CTraces& t)
{
    const bool shorts = samplesFitShorts(t);
    uint8_t letters[4] = {};
    for (int32_t c = 0; c < t.channelCount; ++c) {
        const int32_t* samples = t.channels[size_t(c)].samples.data();
        if (shorts)
            w.addShorts("DATA", first + c, samples, t.pointCount);
        else
            w.addLongs("DATA", first + c, samples, t.pointCount);
        letters[c] = t.channels[size_t(c)].base;
    }
    w.addBytes("FWO_", 1, abiChar, letters, t.channelCount);
    if (t.hasSignal())
        addIntegers(w, "S/N%", 1, t.signal.data(), 4);
}

void addRunDate(CAbiWrite& w, int32_t number, const RunDateTime& stamp)
{
    if (stamp.isEmpty())
        return;
    uint8_t d[4];
    writeBE16(d, uint16_t(stamp.year));
    d[2] = uint8_t(std::min<int>(stamp.month, 11) + 1);
    d[3] = stamp.day;
    w.addData("RUND", number, 10, 4, 1, d, 4);
}

void addRunTime(CAbiWrite& w, int32_t number, const RunDateTime& stamp)
{
    if (stamp.isEmpty() || !stamp.hasTime())
        return;
    const uint8_t t[4] = {stamp.hour, stamp.minute, stamp.second, 0};
    w.addData("RUNT", number, 11, 4, 1, t, 4);
}

void addSpacing(CAbiWrite& w, float spacing)
{
    if (spacing == 0.0f)
        return;
    uint32_t bits;
    std::memcpy(&bits, &spacing, sizeof bits);
    uint8_t d[4];
    writeBE32(d, bits);
    w.addData("SPAC", 1, abiFloat, 4, 1, d, 4);
}

// An entry holding an SCF comment value unchanged, when it has one.
bool addScfValue(CAbiWrite& w, const char* tag, int32_t number, const QByteArray& comments, const char* key)
{
    std::optional<QByteArray> value = commentValue(comments, key);
    if (!value || value->isEmpty())
        return false;
    w.addBytes(tag, number, abiPString, reinterpret_cast<const uint8_t*>(value->constData()),
               int32_t(std::min<qsizetype>(value->size(), CAbiWrite::maxPString)));
    return true;
}

// Entries of the source that the record supplies afresh.
class RegeneratedEntries {
public:
    explicit RegeneratedEntries(const TraceRecord& r)
        : m_firstData(r.abif.dataBase), m_lastData(r.abif.dataBase + r.traces.channelCount - 1)
    {
    }

    bool skip(const AbiEntry& e)
    {
        const int32_t n = e.number;
        if (e.hasTag("CMNT") && n == 1)
            return !std::exchange(m_commentSeen, true);
        if (e.hasTag("SMPL") && n == 1)
            return !std::exchange(m_nameSeen, true);
        if (e.hasTag("PBAS") || e.hasTag("PCON") || e.hasTag("PLOC") || e.hasTag("CLRG"))
            return n == 1 || n == 2;
        if (e.hasTag("DATA"))
            return n >= m_firstData && n <= m_lastData;
        return e.hasTag("RevC") || (n == 1 && (e.hasTag("CCut") || e.hasTag("S/N%") || e.hasTag("FWO_")));
    }

private:
    int32_t m_firstData;
    int32_t m_lastData;
    bool m_commentSeen = false;
    bool m_nameSeen = false;
};

void writeFromAbif(CFile& file, const TraceRecord& r)
{
    const CAbiRead& source = r.abif;
    CAbiWrite w(file, source.entryCount + 7);
    addTrims(w, r);
    RegeneratedEntries regenerated(r);
    for (int32_t i = 0; i < source.entryCount; ++i) {
        const AbiEntry& e = source.entries[size_t(i)];
        if (!regenerated.skip(e))
            w.copyEntry(e, source.dataPointer(i), source.dataAvailable(i));
    }
    addReversed(w, r);
    if (!r.comment.isEmpty())
        w.addText("CMNT", 1, r.comment);
    addCalls(w, 1, r.edited);
    addCalls(w, 2, r.original);
    addChannels(w, source.dataBase, r.traces);
    w.addText("SMPL", 1, r.sampleName);
    w.finish();
}

QString withoutTrailingLineBreaks(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char('\r') || text.back() == QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void writeFromRecord(CFile& file, const TraceRecord& r)
{
    const bool fromScf = r.sourceKind() == SourceKind::scf;
    const QByteArray& comments = r.scfComments;
    CAbiWrite w(file, 50);
    if (r.basecallStart >= 0)
        addInteger(w, "ASPt", 1, r.basecallStart);
    addTrims(w, r);
    const QString comment = withoutTrailingLineBreaks(r.comment);
    if (!comment.isEmpty())
        w.addText("CMNT", 1, comment);
    if (fromScf)
        addScfValue(w, "DySN", 1, comments, "DYEP");
    addChannels(w, 9, r.traces);
    if (r.lane >= 0)
        addInteger(w, "LANE", 1, r.lane);
    if (fromScf)
        addScfValue(w, "MCHN", 1, comments, "MACH");
    addCalls(w, 1, r.edited);
    addCalls(w, 2, r.edited);
    addReversed(w, r);
    addRunDate(w, 1, r.runStart);
    addRunDate(w, 2, r.runStop);
    addRunTime(w, 1, r.runStart);
    addRunTime(w, 2, r.runStop);
    if (!r.sampleName.isEmpty())
        w.addText("SMPL", 1, r.sampleName);
    addSpacing(w, r.spacing);
    if (fromScf)
        for (const char* key : {"BCSW", "TPSW", "VER2"})
            if (addScfValue(w, "SVER", 2, comments, key))
                break;
    w.finish();
}

[[noreturn]] void refuse(const QString& path, const QString& text)
{
    throw CFileException(CFileException::generic, path, text);
}

// What the file will need at most: the copied source image, the record's
// own arrays and a directory entry for each entry.
uint64_t sizeBound(const TraceRecord& r)
{
    const uint64_t calls = uint64_t(r.edited.size()) + uint64_t(r.original.size());
    const uint64_t samples = uint64_t(std::max(r.traces.pointCount, 0)) * uint64_t(std::clamp(r.traces.channelCount, 0, 4));
    const uint64_t entries = uint64_t(std::max(r.abif.entryCount, 0)) + 50;
    return CAbiWrite::headerSize + uint64_t(std::max<int64_t>(r.abif.imageLength, 0)) + calls * 6 + samples * 4 +
           entries * (CAbiRead::entrySize + 2 * (CAbiWrite::maxPString + 1));
}

bool callsConsistent(const CBaseCalls& c)
{
    return c.positions.size() == c.bases.size() && c.quality.size() == c.bases.size();
}

// Refuses, before anything is written, a record that would make a corrupt
// or truncated file.
void checkStorable(const QString& path, const TraceRecord& r)
{
    if (sizeBound(r) > CAbiWrite::maxFileSize)
        refuse(path, CAbiWrite::tooLargeText());
    const CTraces& t = r.traces;
    bool consistent = t.channelCount >= 0 && t.channelCount <= 4 && t.pointCount >= 0 &&
                      callsConsistent(r.edited) && callsConsistent(r.original);
    for (int32_t c = 0; consistent && c < t.channelCount; ++c)
        consistent = t.channels[size_t(c)].samples.size() == size_t(t.pointCount);
    if (!consistent)
        refuse(path, QStringLiteral("the trace data is inconsistent and cannot be stored as ABIF"));
}
} // namespace

void writeAbif(CFile& file, const TraceRecord& record)
{
    checkStorable(file.GetFilePath(), record);
    if (record.sourceKind() == SourceKind::abif)
        writeFromAbif(file, record);
    else
        writeFromRecord(file, record);
}

void writeAbif(const QString& path, const TraceRecord& record)
{
    replaceFile(path, [&record](CFile& file) { writeAbif(file, record); }, withoutDiskSync());
}

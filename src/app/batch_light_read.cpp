#include "batch_light_read.h"

#include "formats/abif_read.h"
#include "formats/byte_order.h"
#include "formats/detect_format.h"
#include "formats/input_file.h"
#include "formats/letters.h"
#include "formats/quality.h"
#include "formats/scf_comments.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// Trim indices as the readers accept them: a left trim inside the calls
// after the first base, a right trim anywhere inside them.
void keepValidTrims(ExportedRead& read, int64_t left, int64_t right)
{
    const int64_t n = read.calls.size();
    read.leftTrim = left > 0 && left < n ? int32_t(left) : -1;
    read.rightTrim = right >= 0 && right < n ? int32_t(right) : -1;
}

// --- ABIF, straight from the directory ---

void readAbifCalls(CAbiRead& abif, int32_t number, CBaseCalls& calls)
{
    calls.clear();
    const int32_t bases = abif.find("PBAS", number);
    const int32_t positions = abif.find("PLOC", number);
    const int32_t quality = abif.find("PCON", number);
    if (bases < 0 || positions < 0)
        return;
    // No more letters than the entry's bytes can hold, whatever its count says.
    const AbiEntry& entry = abif.entries[size_t(bases)];
    const uint64_t room = entry.elementType == abiPString ? 255 : abif.dataAvailable(bases);
    int32_t n = int32_t(std::min<uint64_t>(uint64_t(std::max(entry.elementCount, 0)), room));
    calls.resize(n);
    n = abif.bytes(bases, calls.bases.data(), n);
    calls.resize(n);
    if (quality < 0 || n == 0)
        return;
    abif.bytes(quality, calls.quality.data(), n);
    if (*std::max_element(calls.quality.begin(), calls.quality.end()) >= 200)
        for (uint8_t& q : calls.quality)
            q = phredFromProbability(q);
}

RunDateTime readAbifRunDate(CAbiRead& abif, int32_t number)
{
    RunDateTime date;
    const int32_t day = abif.find("RUND", number);
    if (day < 0 || abif.dataAvailable(day) < 4)
        return date;
    const uint8_t* d = abif.dataPointer(day);
    date.year = readBE16(d);
    date.day = d[3] & 0x1F;
    date.month = d[2] == 0 ? 0 : uint8_t(std::min(d[2] - 1, 11));
    const int32_t time = abif.find("RUNT", number);
    if (time >= 0 && abif.dataAvailable(time) >= 4) {
        const uint8_t* t = abif.dataPointer(time);
        date.hour = t[0] & 0x1F;
        date.minute = t[1];
        date.second = t[2];
    }
    return date;
}

// The lookups keep the reader's order: the directory search resumes where
// the last one stopped.
ExportedRead abifForExport(CAbiRead& abif)
{
    ExportedRead read;
    int64_t left = -1;
    int64_t right = -1;
    const int32_t clrg1 = abif.find("CLRG", 1);
    const int32_t clrg2 = abif.find("CLRG", 2);
    if (clrg1 >= 0 && clrg2 >= 0) {
        left = abif.value(clrg1);
        right = left + abif.value(clrg2);
        if (right == 0)
            right = -1;
    }
    readAbifCalls(abif, 1, read.calls);
    if (read.calls.empty())
        readAbifCalls(abif, 2, read.calls);
    const int32_t revc = abif.find("RevC", 1);
    read.reversed = revc >= 0 && abif.value(revc) != 0;
    read.date = readAbifRunDate(abif, 2);
    read.name = abif.wideText(abif.find("SMPL", 1));
    keepValidTrims(read, left, right);
    return read;
}

CTraces abifChannels(CAbiRead& abif)
{
    CTraces traces;
    int32_t found[4];
    int32_t count = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (const int32_t index = abif.find("DATA", abif.dataBase + i); index >= 0)
            found[count++] = index;
    int32_t points = 0;
    for (int32_t c = 0; c < count; ++c)
        points = std::max(points, abif.entries[size_t(found[c])].elementCount);
    traces.channelCount = count;
    traces.pointCount = points;
    for (int32_t c = 0; c < count; ++c) {
        std::vector<int32_t> samples = abif.values(found[c], points);
        samples.resize(size_t(points), 0);
        traces.channels[size_t(c)].samples = std::move(samples);
    }
    uint8_t letters[4] = {'G', 'A', 'T', 'C'};
    int32_t letterCount = 4;
    if (const int32_t order = abif.find("FWO_", 1); order >= 0) {
        const AbiEntry& entry = abif.entries[size_t(order)];
        if (entry.elementType == abiLong && abif.dataAvailable(order) >= 4 && entry.elementCount > 0)
            std::memcpy(letters, abif.dataPointer(order), 4);
        else
            letterCount = abif.bytes(order, letters, 4);
    }
    for (int32_t c = 0; c < count; ++c)
        traces.channels[size_t(c)].base = c < letterCount ? upperBase(letters[c]) : 0;
    traces.recomputeMax();
    return traces;
}

// --- SCF and ZTR, through their readers ---

ExportedRead scfForExport(TraceRecord& record)
{
    ExportedRead read;
    const QByteArray& comments = record.scfComments;
    QByteArray name = commentValue(comments, "NAME").value_or(QByteArray());
    if (name.isEmpty())
        name = commentValue(comments, "SMPL").value_or(QByteArray());
    read.name = QString::fromUtf8(utf8Prefix(name, 255));
    read.date = record.runStop;
    read.reversed = record.reversed;
    read.calls = std::move(record.edited);
    int32_t left = -1;
    int32_t right = -1;
    if (clearRange(comments, left, right))
        keepValidTrims(read, left, right);
    if (read.leftTrim == -1 && read.rightTrim == -1) {
        // Without trims in the comments the reader took this program's own
        // record, which holds sample positions.
        const auto index = [&](int32_t position) { return position < 0 ? -1 : read.calls.indexAtPosition(position); };
        read.leftTrim = index(record.leftTrim);
        read.rightTrim = index(record.rightTrim);
    }
    return read;
}

ExportedRead ztrForExport(TraceRecord& record)
{
    ExportedRead read;
    read.name = QString::fromUtf8(record.ztr.textValue("NAME", "TRACE_NAME").value_or(QByteArray()));
    read.date = record.runStop;
    read.reversed = record.reversed;
    read.calls = std::move(record.edited);
    const auto clip = std::find_if(record.ztr.chunks.begin(), record.ztr.chunks.end(),
                                   [](const ZtrChunk& c) { return c.hasType("CLIP") && c.dataLength >= 9; });
    if (clip != record.ztr.chunks.end()) {
        // 1-based base numbers; 0 and 1 mean no clip.
        const auto index = [](uint32_t number) { return number <= 1 ? int64_t(-1) : int64_t(number) - 1; };
        keepValidTrims(read, index(readBE32(clip->content())), index(readBE32(clip->content() + 4)));
    }
    return read;
}

// Loads an ABIF file's directory, or returns false for any other kind.
bool loadAbif(const QString& path, CAbiRead& abif)
{
    CInputFile file(path);
    if (detectFormat(file) != TraceFormat::Abif)
        return false;
    abif.load(file);
    return true;
}
} // namespace

ExportedRead readForSequenceExport(const QString& path)
{
    CAbiRead abif;
    if (loadAbif(path, abif))
        return abifForExport(abif);
    TraceRecord record;
    const TraceFormat format = loadTrace(path, record);
    return format == TraceFormat::Ztr ? ztrForExport(record) : scfForExport(record);
}

CTraces readProcessedChannels(const QString& path)
{
    CAbiRead abif;
    if (loadAbif(path, abif))
        return abifChannels(abif);
    TraceRecord record;
    loadTrace(path, record);
    return std::move(record.traces);
}

/*
 * Turns each trace file into one JSON line on standard output. runDump loads each path with
 * loadTrace and hands the record to traceJson, which writes the record's fields through one
 * JsonWriter using helpers for channels, base calls and run dates. A load that throws one of the
 * caught exceptions becomes an errorJson line instead. Lines follow the order of the file list,
 * and the returned status records whether any file failed.
 */
#include "trace_dump.h"

#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "json_writer.h"
#include "platform/file.h"
#include "platform/ui_services.h"

#include <algorithm>
#include <cstdio>

namespace {
// Gives the lower-case name for the "format" key; any value other than the three listed comes out
// as "unknown".
const char* formatName(TraceFormat format)
{
    switch (format) {
    case TraceFormat::Abif:
        return "abif";
    case TraceFormat::Scf:
        return "scf";
    case TraceFormat::Ztr:
        return "ztr";
    default:
        return "unknown";
    }
}

// Summarises a channel instead of writing every sample. For samples {5, 7, 2}: sum is 14, wsum is
// 0*5 + 1*7 + 2*2 = 11, and max is 7.
void writeChannel(JsonWriter& w, const TraceChannel& channel)
{
    const auto& s = channel.samples;
    int64_t sum = 0;
    uint64_t weighted = 0;
    int32_t largest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i];
        weighted += uint64_t(i) * uint64_t(int64_t(s[i]));
        largest = std::max(largest, s[i]);
    }
    // With fewer than ten samples, "first" and "last" both cover the whole channel and overlap; an
    // empty channel gives two empty arrays.
    const size_t edge = std::min<size_t>(10, s.size());
    w.beginObject();
    // A zero base is written as an empty string, not as a NUL character.
    w.key("base").value(channel.base ? QString(QChar(channel.base)) : QString());
    w.key("count").value(int64_t(s.size()));
    w.key("sum").value(sum);
    w.key("wsum").value(weighted);
    w.key("max").value(largest);
    w.key("first").array(std::vector<int32_t>(s.begin(), s.begin() + long(edge)));
    w.key("last").array(std::vector<int32_t>(s.end() - long(edge), s.end()));
    w.endObject();
}

// Writes only the first channelCount entries of channels, in their stored order.
void writeTraces(JsonWriter& w, const CTraces& traces)
{
    w.beginArray();
    for (int32_t c = 0; c < traces.channelCount; ++c)
        writeChannel(w, traces.channels[size_t(c)]);
    w.endArray();
}

void writeCalls(JsonWriter& w, const CBaseCalls& calls)
{
    w.beginObject();
    // bases is written as a byte string of calls.size() bytes read straight from the storage of
    // bases.
    w.key("bases").valueBytes(QByteArray(reinterpret_cast<const char*>(calls.bases.data()), calls.size()));
    w.key("positions").array(calls.positions);
    w.key("quality").array(calls.quality);
    w.endObject();
}

void writeDate(JsonWriter& w, const RunDateTime& d)
{
    // An empty date becomes JSON null, so runStart and runStop are present in every object.
    if (d.isEmpty()) {
        w.null();
        return;
    }
    w.beginObject();
    w.key("year").value(d.year);
    w.key("month").value(int32_t(d.month));
    w.key("day").value(int32_t(d.day));
    w.key("hour").value(int32_t(d.hour));
    w.key("minute").value(int32_t(d.minute));
    w.key("second").value(int32_t(d.second));
    w.endObject();
}
} // namespace

QByteArray traceJson(const TraceRecord& r, TraceFormat format, const QString& fileName)
{
    JsonWriter w;
    w.beginObject();
    w.key("file").value(fileName);
    w.key("format").value(QString::fromLatin1(formatName(format)));
    // dataBase is written for ABIF records only; other formats have no such key.
    if (format == TraceFormat::Abif)
        w.key("dataBase").value(r.abif.dataBase);
    w.key("edited");
    writeCalls(w, r.edited);
    w.key("original");
    writeCalls(w, r.original);
    w.key("traces");
    writeTraces(w, r.traces);
    w.key("rawTraces");
    writeTraces(w, r.rawTraces);
    w.key("sampleName").value(r.sampleName);
    w.key("comment").value(r.comment);
    w.key("lane").value(r.lane);
    w.key("spacing").value(r.spacing);
    w.key("signal");
    // Without a signal an empty array is written, so "signal" always holds an array.
    if (r.traces.hasSignal())
        w.array(r.traces.signal);
    else
        w.beginArray().endArray();
    w.key("reversed").value(r.reversed);
    w.key("runStart");
    writeDate(w, r.runStart);
    w.key("runStop");
    writeDate(w, r.runStop);
    w.key("leftTrim").value(r.leftTrim);
    w.key("rightTrim").value(r.rightTrim);
    w.key("codeSet").value(r.codeSet);
    w.key("basecallStart").value(r.basecallStart);
    w.endObject();
    return w.text();
}

QByteArray errorJson(const QString& fileName, const QString& message, const QString& reason)
{
    JsonWriter w;
    w.beginObject().key("file").value(fileName).key("error").value(message);
    // The reason key is left out entirely when no reason is given.
    if (!reason.isEmpty())
        w.key("reason").value(reason);
    w.endObject();
    return w.text();
}

int runDump(const QStringList& files, bool ignoreName)
{
    int status = 0;
    LoadOptions options;
    options.ignoreName = ignoreName;
    for (const QString& path : files) {
        QByteArray line;
        try {
            // A fresh record for each file, so nothing from an earlier file carries into the next.
            TraceRecord record;
            const LoadedTrace loaded = loadTrace(path, record, options);
            if (!loaded.notice.isEmpty())
                uiServices().messageBox(loaded.notice, MessageIcon::information);
            line = traceJson(record, loaded.format, fileNameOf(path));
        } catch (const CInvalidFileException& e) {
            // A refused trace keeps the text of the check that refused it as the "reason" key.
            line = errorJson(fileNameOf(path), e.message(), e.reason().text());
            // status only ever goes from 0 to 1, so a later success does not clear an earlier
            // failure.
            status = 1;
        } catch (const CException& e) {
            line = errorJson(fileNameOf(path), e.message());
            status = 1;
        } catch (const std::bad_alloc&) {
            line = errorJson(fileNameOf(path), QStringLiteral("Out of memory"));
            status = 1;
        }
        // Each line is written in full before the next file is loaded; stdout is flushed once,
        // after the last file.
        line += '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    std::fflush(stdout);
    return status;
}

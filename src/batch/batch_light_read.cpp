#include "batch_light_read.h"

#include "formats/abif_read.h"
#include "formats/abif_reader.h"
#include "formats/detect_format.h"
#include "formats/input_file.h"
#include "formats/scf_comments.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "formats/ztr_reader.h"

#include <algorithm>
#include <utility>

namespace {
// Trim indices as the readers accept them: a left trim inside the calls
// after the first base, a right trim anywhere inside them.
void keepValidTrims(ExportedRead& read, TrimPair indices)
{
    const int64_t n = read.calls.size();
    read.leftTrim = indices.left > 0 && indices.left < n ? int32_t(indices.left) : -1;
    read.rightTrim = indices.right >= 0 && indices.right < n ? int32_t(indices.right) : -1;
}

// Trims the file gave as sample positions (this program's own records),
// as the base indices they fall on.
void keepTrimPositions(ExportedRead& read, TrimPair positions)
{
    const auto index = [&](int64_t position) {
        return position < 0 ? -1 : read.calls.indexAtPosition(int32_t(position));
    };
    read.leftTrim = index(positions.left);
    read.rightTrim = index(positions.right);
}

// --- ABIF, straight from the directory ---

// The lookups keep the reader's order: the directory search resumes where
// the last one stopped.
ExportedRead abifForExport(CAbiRead& abif)
{
    ExportedRead read;
    const TrimPair clearRange = readAbifClearRange(abif);
    readAbifBaseCalls(abif, read.calls, 1);
    if (read.calls.empty())
        readAbifBaseCalls(abif, read.calls, 2);
    const int32_t revc = abif.find("RevC", 1);
    read.reversed = revc >= 0 && abif.value(revc) != 0;
    read.date = readAbifRunDate(abif, 2);
    read.name = abif.wideText(abif.find("SMPL", 1));
    const TrimPair cut = readAbifCut(abif);
    keepValidTrims(read, clearRange);
    if (read.leftTrim == -1 && read.rightTrim == -1)
        keepTrimPositions(read, cut);
    return read;
}

CTraces abifChannels(CAbiRead& abif)
{
    CTraces traces;
    readAbifChannels(abif, traces, abif.dataBase);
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
        keepValidTrims(read, {left, right});
    // Without trims in the comments the reader took this program's own
    // record, which holds sample positions.
    if (read.leftTrim == -1 && read.rightTrim == -1)
        keepTrimPositions(read, {record.leftTrim, record.rightTrim});
    return read;
}

ExportedRead ztrForExport(TraceRecord& record)
{
    ExportedRead read;
    read.name = QString::fromUtf8(record.ztr.textValue("NAME", "TRACE_NAME").value_or(QByteArray()));
    read.date = record.runStop;
    read.reversed = record.reversed;
    read.calls = std::move(record.edited);
    keepValidTrims(read, readZtrTrims(record.ztr));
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
    const TraceFormat format = loadTrace(path, record).format;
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

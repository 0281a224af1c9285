#include "scf_comment_writer.h"

#include "scf_comments.h"
#include "trace_record.h"

#include <QFileInfo>
#include <cstring>

namespace {
const char* const converterName = "Tracora 2.6.6";

// Values from files or from the user must stay on their own line: a line
// break or zero byte inside would end the line (or the whole block) early
// and could slip in keys of its own.
void addLine(QByteArray& text, const char* key, const QByteArray& value)
{
    text += key;
    text += '=';
    text += firstLine(value);
    text += '\n';
}

// Lines of the source SCF file that the record does not hold in a form of
// its own; those it does hold are written afresh below.
bool isRewrittenKey(const char* line, qsizetype length)
{
    static const char* const keys[] = {"EDIT", "NAME", "SMPL", "CLRG", "RevC", "LANE",
                                       "PRIM", "SPAC", "SIGN", "COMM"};
    for (const char* key : keys) {
        const qsizetype n = qsizetype(std::strlen(key));
        if (length > n && std::memcmp(line, key, size_t(n)) == 0 && line[n] == '=')
            return true;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return length > 4 && line[0] == 'C' && line[1] == 'M' && digit(line[2]) && digit(line[3]) && line[4] == '=';
}

void copySourceLines(QByteArray& text, const QByteArray& comments)
{
    const qsizetype end = comments.indexOf('\0') < 0 ? comments.size() : comments.indexOf('\0');
    qsizetype start = 0;
    while (start < end) {
        qsizetype stop = comments.indexOf('\n', start);
        if (stop < 0 || stop > end)
            stop = end;
        if (!isRewrittenKey(comments.constData() + start, stop - start)) {
            text.append(comments.constData() + start, stop - start);
            text += '\n';
        }
        start = stop + 1;
    }
}

QByteArray twoDigits(unsigned v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

// YYYYMMDD.HHMMSS, the time only when there is one; 00000000 for no date.
QByteArray stampText(const RunDateTime& d)
{
    if (d.isEmpty())
        return "00000000";
    QByteArray s = QByteArray::number(uint32_t(d.year)).rightJustified(4, '0') + twoDigits(d.month + 1u) +
                   twoDigits(d.day);
    if (d.hasTime())
        s += '.' + twoDigits(d.hour) + twoDigits(d.minute) + twoDigits(d.second);
    return s;
}

void addRunLines(QByteArray& text, const TraceRecord& r)
{
    if (!r.runStart.isEmpty())
        addLine(text, "STRT", r.runStart.text8());
    if (!r.runStop.isEmpty())
        addLine(text, "STOP", r.runStop.text8());
    // A stamp without a time (or without a date) is written as far as it
    // goes, so that a save keeps every date the trace had.
    if (!r.runStart.isEmpty() || !r.runStop.isEmpty())
        addLine(text, "RUND", stampText(r.runStart) + " - " + stampText(r.runStop));
}

void addConversionLines(QByteArray& text, const char* format, const QString& documentPath)
{
    addLine(text, "DATF", format);
    addLine(text, "DATN", QFileInfo(documentPath).fileName().toUtf8());
    addLine(text, "CONV", converterName);
}

void addAbifSourceLines(QByteArray& text, const TraceRecord& r, const QString& documentPath)
{
    const std::pair<const char*, int32_t> entries[] = {
        {"MACH", r.instrumentEntry}, {"BCSW", r.softwareEntry}, {"DYEP", r.dyeEntry}};
    for (const auto& [key, index] : entries) {
        if (index < 0)
            continue;
        char value[80];
        r.abif.text(index, value, sizeof value);
        addLine(text, key, QByteArray(value));
    }
    addConversionLines(text, "ABI", documentPath);
    addRunLines(text, r);
}

void addZtrSourceLines(QByteArray& text, const TraceRecord& r, const QString& documentPath)
{
    if (auto machine = r.ztr.machineName())
        addLine(text, "MACH", *machine);
    addConversionLines(text, "ZTR", documentPath);
    addRunLines(text, r);
}

void addNameLine(QByteArray& text, const QString& name)
{
    if (name.isEmpty())
        return;
    const int room = scfNameLineLimit - int(std::strlen("NAME=\n"));
    addLine(text, "NAME", utf8Prefix(firstLine(name.toUtf8()), room));
}

void addTrimLine(QByteArray& text, const TraceRecord& r)
{
    if (r.leftTrim < 0 && r.rightTrim < 0)
        return;
    const int32_t first = r.leftTrim < 0 ? 0 : r.edited.indexAtPosition(r.leftTrim);
    const int32_t last = r.rightTrim < 0 ? r.edited.size() : r.edited.indexAtPosition(r.rightTrim);
    addLine(text, "CLRG", QByteArray::number(first) + ',' + QByteArray::number(int64_t(last) - first));
}

void addSignalLine(QByteArray& text, const CTraces& traces)
{
    if (!traces.hasSignal())
        return;
    // A channel without a letter has nothing to name its strength by.
    QByteArray value;
    for (size_t slot = 0; slot < 4; ++slot) {
        const uint8_t letter = traces.channels[slot].base;
        if (letter == 0)
            continue;
        if (!value.isEmpty())
            value += ',';
        value += char(letter);
        value += '=' + QByteArray::number(traces.signal[slot]);
    }
    addLine(text, "SIGN", value);
}

// Lines joined by the two characters "\n": one pair for each line feed
// between two lines, and one for a break made of carriage returns alone.
QByteArray escapedComment(const QString& comment)
{
    QByteArray utf8 = comment.toUtf8();
    utf8.replace('\0', QByteArray());
    qsizetype end = utf8.size();
    while (end > 0 && (utf8[end - 1] == '\r' || utf8[end - 1] == '\n'))
        --end;
    QByteArray out;
    out.reserve(end + 16);
    for (qsizetype i = 0; i < end;) {
        if (utf8[i] != '\r' && utf8[i] != '\n') {
            out += utf8[i++];
            continue;
        }
        int feeds = 0;
        for (; i < end && (utf8[i] == '\r' || utf8[i] == '\n'); ++i)
            feeds += utf8[i] == '\n';
        out += QByteArray("\\n").repeated(std::max(feeds, 1));
    }
    return out;
}
} // namespace

QByteArray scfCommentText(const TraceRecord& r, const QString& documentPath, const RunDateTime& today)
{
    QByteArray text;
    switch (r.sourceKind()) {
    case SourceKind::abif:
        addAbifSourceLines(text, r, documentPath);
        break;
    case SourceKind::scf:
        copySourceLines(text, r.scfComments);
        break;
    case SourceKind::ztr:
        addZtrSourceLines(text, r, documentPath);
        break;
    }
    addNameLine(text, r.sampleName);
    if (r.reversed)
        text += "RevC=1\n";
    addTrimLine(text, r);
    addLine(text, "EDIT", monthAbbreviation(today.month) + ' ' + QByteArray::number(today.day) + ' ' +
                              QByteArray::number(today.year));
    if (r.lane >= 0)
        addLine(text, "LANE", QByteArray::number(r.lane));
    if (r.basecallStart >= 0)
        addLine(text, "PRIM", QByteArray::number(r.basecallStart));
    if (r.spacing != 0.0f)
        addLine(text, "SPAC", QByteArray::number(double(r.spacing), 'f', 2));
    addSignalLine(text, r.traces);
    const QByteArray comment = escapedComment(r.comment);
    if (!comment.isEmpty())
        addLine(text, "COMM", comment);
    return text;
}

#include "trace_info.h"

#include "analysis/vector_library.h"
#include "formats/scf_comments.h"
#include "formats/trace_record.h"
#include "range.h"
#include "trace_file.h"

#include <QList>
#include <array>
#include <cctype>

namespace {
QString abifEntryText(const CAbiRead& abif, int32_t index)
{
    if (index < 0)
        return {};
    char text[256];
    abif.text(index, text, int32_t(sizeof text));
    return QString::fromUtf8(text);
}

QString scfValue(const QByteArray& comments, const char* key)
{
    return QString::fromUtf8(commentValue(comments, key).value_or(QByteArray()));
}

QString scfAnalysis(const QByteArray& comments)
{
    for (const char* key : {"BCSW", "TPSW", "VER2"}) {
        const QString value = scfValue(comments, key);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

void fillSource(TraceInfoTexts& texts, const TraceRecord& record)
{
    switch (record.sourceKind()) {
    case SourceKind::abif:
        texts.instrument = abifEntryText(record.abif, record.instrumentEntry);
        texts.dyeSet = abifEntryText(record.abif, record.dyeEntry);
        texts.analysis = abifEntryText(record.abif, record.softwareEntry);
        break;
    case SourceKind::scf:
        texts.instrument = scfValue(record.scfComments, "MACH");
        texts.analysis = scfAnalysis(record.scfComments);
        texts.otherInformation = otherCommentLines(record.scfComments);
        break;
    case SourceKind::ztr:
        break;
    }
}

void fillRun(TraceInfoTexts& texts, const TraceRecord& record)
{
    if (record.lane >= 0)
        texts.lane = QString::number(record.lane);
    if (!record.runStart.isEmpty()) {
        texts.runStarted = record.runStart.text();
        if (!record.runStop.isEmpty())
            texts.runEnded = record.runStop.text();
    }
    record.traces.signalText(QString(), texts.signal);
    if (record.spacing != 0.0f)
        texts.spacing = QString::asprintf("%.2f", double(record.spacing));
    if (record.basecallStart >= 0)
        texts.basecallStart = QString::number(record.basecallStart);
    texts.length = QStringLiteral("%1 bases in %2 scans. G+C = %3%")
                       .arg(record.edited.size())
                       .arg(record.traces.pointCount)
                       .arg(gcPercent(record.edited));
}

QString vectorName(const CVectorSeqs& library, int32_t id)
{
    const VectorEntry* entry = library.findById(id);
    return entry ? entry->description : QStringLiteral("Not found");
}

bool isCommentLineKey(const QByteArray& key)
{
    return key.size() == 4 && key.startsWith("CM") && std::isdigit(uint8_t(key[2])) && std::isdigit(uint8_t(key[3]));
}

bool isShownElsewhere(const QByteArray& key)
{
    static const std::array<const char*, 14> shown = {"DYEP", "SMPL", "NAME", "CLRG", "RevC", "LANE", "PRIM",
                                                      "RUND", "SPAC", "SIGN", "BCSW", "VER2", "MACH", "COMM"};
    for (const char* name : shown)
        if (key == name)
            return true;
    return isCommentLineKey(key);
}
} // namespace

TraceInfoTexts traceInfoTexts(const TraceRecord& record, const QString& path, const CVectorSeqs& library)
{
    TraceInfoTexts texts;
    texts.fromScf = record.sourceKind() == SourceKind::scf;
    texts.sample = record.sampleName;
    texts.file = path;
    texts.comment = record.comment;
    fillSource(texts, record);
    fillRun(texts, record);
    texts.leftVector = vectorName(library, record.leftVector);
    texts.rightVector = vectorName(library, record.rightVector);
    return texts;
}

int32_t gcPercent(const CBaseCalls& calls)
{
    int32_t at = 0;
    int32_t gc = 0;
    for (const uint8_t base : calls.bases) {
        switch (std::toupper(base)) {
        case 'A': case 'T': case 'U': case 'W': ++at; break;
        case 'C': case 'G': case 'S': ++gc; break;
        default: break;
        }
    }
    const int32_t divisor = at + gc == 0 ? 1 : at + gc;
    return 100 * gc / divisor;
}

QString otherCommentLines(const QByteArray& comments)
{
    // The block ends at its first zero byte; a final line feed ends the
    // last line rather than starting an empty one.
    const qsizetype end = comments.indexOf('\0');
    QByteArray block = end < 0 ? comments : comments.left(end);
    if (block.endsWith('\n'))
        block.chop(1);
    if (block.isEmpty())
        return {};
    QByteArray other;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (isShownElsewhere(equals < 0 ? line : line.left(equals)))
            continue;
        other += line + "\r\n";
    }
    return QString::fromUtf8(other);
}

bool applyTraceInfo(CTraceFile& document, const QString& sample, const QString& comment)
{
    TraceRecord& record = document.mutableRecord();
    const bool changed = record.sampleName != sample || record.comment != comment;
    if (!changed)
        return false;
    record.sampleName = sample;
    record.comment = comment;
    document.MarkUnsavedChange();
    document.UpdateRange(0, 0, CRange::HintSampleName);
    return true;
}

#include "trace_data_writer.h"

#include "formats/trace_record.h"
#include "formats/traces.h"
#include "platform/file.h"
#include "platform/safe_write.h"
#include "platform/ui_services.h"

#include <algorithm>
#include <charconv>

namespace {
// The separator after the last column becomes the line end.
void endLine(QByteArray& out, bool hasColumns)
{
    if (hasColumns)
        out.chop(1);
    out += "\r\n";
}

void appendHeader(QByteArray& out, const CTraces& traces, int32_t channels, bool tabs)
{
    for (int32_t c = 0; c < channels; ++c) {
        // A channel the file gave no letter keeps its column with a blank.
        const uint8_t base = traces.channels[size_t(c)].base;
        const char letter = base ? char(base) : ' ';
        if (tabs) {
            out += letter;
            out += '\t';
        } else {
            out += "     ";
            out += letter;
            out += ' ';
        }
    }
    endLine(out, channels > 0);
}

void appendSample(QByteArray& out, int32_t sample, bool tabs)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, uint32_t(sample)).ptr;
    const qsizetype length = end - digits;
    if (!tabs && length < 6)
        out.append(6 - length, ' ');
    out.append(digits, length);
    out += tabs ? '\t' : ' ';
}
} // namespace

QByteArray traceDataText(const CTraces& traces, bool tabs)
{
    const int32_t channels = std::clamp(traces.channelCount, 0, 4);
    const int32_t points = std::max(traces.pointCount, 0);
    QByteArray out;
    out.reserve((qsizetype(points) + 1) * (channels * 7 + 2));
    appendHeader(out, traces, channels, tabs);
    for (int32_t i = 0; i < points; ++i) {
        for (int32_t c = 0; c < channels; ++c) {
            const auto& samples = traces.channels[size_t(c)].samples;
            appendSample(out, size_t(i) < samples.size() ? samples[size_t(i)] : 0, tabs);
        }
        endLine(out, channels > 0);
    }
    return out;
}

void saveTraceData(const QString& path, const CTraces& traces, bool tabs)
{
    replaceFile(path, traceDataText(traces, tabs));
}

bool writeTraceData(const QString& path, const CTraces& traces, bool tabs)
{
    try {
        saveTraceData(path, traces, tabs);
        return true;
    } catch (const CFileException& e) {
        uiServices().messageBox(e.message(), MessageIcon::warning);
        return false;
    }
}

bool exportTraceData(const TraceRecord& record, const QString& chosenPath, bool tabs)
{
    return writeTraceData(chosenPath, record.traces, tabs);
}

#include "sequence_export.h"

#include "export_paths.h"

#include "formats/trace_record.h"
#include "platform/file.h"
#include "platform/safe_write.h"
#include "platform/ui_services.h"

namespace {
const QByteArray rsfHeaderStart = "!!RICH_SEQUENCE";

struct ExportJob {
    const CSequenceWriter& writer;
    const TraceRecord& record;
    BaseRange range;

    QByteArray text(bool rsfHeaderPresent) const
    {
        return writer.text(record.edited, range.first, range.count, record.sampleName, record.runStop,
                           rsfHeaderPresent);
    }
};

// Returns false when there is no file to append to.
bool appendToExistingFile(const QString& path, const ExportJob& job)
{
    return appendToFile(path, [&job](CFile& file) {
        // A GCG RSF file carries its header once, at its start; a second one
        // in the middle would make the file unreadable as RSF.
        QByteArray start(rsfHeaderStart.size(), '\0');
        file.SeekToBegin();
        start.truncate(file.Read(start.data(), uint32_t(start.size())));
        file.Seek(0, CFile::end);
        writeBytes(file, "\r\n" + job.text(start == rsfHeaderStart));
    });
}
} // namespace

BaseRange basesBetweenTrims(const TraceRecord& record)
{
    const CBaseCalls& calls = record.edited;
    const int32_t first = record.leftTrim < 0 ? 0 : calls.indexAtPosition(record.leftTrim);
    const int32_t end = record.rightTrim < 0 ? calls.size() : calls.indexAtPosition(record.rightTrim);
    return {first, end > first ? end - first : 0};
}

QString exportExtension(const SequenceExportSettings& settings)
{
    const QString ext = settings.extension.isEmpty() ? defaultExportExtension(settings.format) : settings.extension;
    return ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
}

SequenceExportResult exportSequence(const TraceRecord& record, const QString& chosenPath,
                                    const SequenceExportSettings& settings)
{
    const CSequenceWriter writer(settings.format, settings.layout);
    SequenceExportResult result;
    result.layout = writer.layout();
    result.path = withExportExtension(chosenPath, exportExtension(settings));
    const ExportJob job{writer, record, basesBetweenTrims(record)};
    try {
        if (!settings.append || !appendToExistingFile(result.path, job))
            replaceFile(result.path, job.text(false));
        result.written = true;
    } catch (const CFileException& e) {
        uiServices().messageBox(e.message(), MessageIcon::warning);
    }
    return result;
}

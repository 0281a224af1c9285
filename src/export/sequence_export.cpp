#include "sequence_export.h"

#include "export_paths.h"
#include "whole_file.h"

#include "formats/trace_record.h"
#include "platform/file.h"
#include "platform/ui_services.h"

#include <QFile>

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
    CFile file;
    CFileException error(CFileException::generic, path, {});
    if (!file.Open(path, CFile::modeReadWrite | CFile::modeNoTruncate | CFile::typeBinary, &error)) {
        if (error.cause() == CFileException::fileNotFound)
            return false;
        throw error;
    }
    const uint64_t oldLength = file.GetLength();
    // A GCG RSF file carries its header once, at its start; a second one in
    // the middle would make the file unreadable as RSF.
    QByteArray start(rsfHeaderStart.size(), '\0');
    start.truncate(file.Read(start.data(), uint32_t(start.size())));
    file.Seek(0, CFile::end);
    try {
        writeBytes(file, "\r\n" + job.text(start == rsfHeaderStart));
        file.Flush();
        file.Close();
    } catch (const CFileException&) {
        file.Close();
        QFile::resize(path, qint64(oldLength));
        throw;
    }
    return true;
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
            saveWholeFile(result.path, job.text(false));
        result.written = true;
    } catch (const CFileException& e) {
        uiServices().messageBox(e.message(), MessageIcon::warning);
    }
    return result;
}

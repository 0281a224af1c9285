#include "trace_loader.h"

#include "abif_reader.h"
#include "input_file.h"
#include "invalid_file_exception.h"
#include "scf_reader.h"
#include "trace_record.h"
#include "ztr_reader.h"

namespace {
void readDetected(CInputFile& file, TraceFormat format, const QString& path, TraceRecord& record,
                  const LoadOptions& options)
{
    switch (format) {
    case TraceFormat::Abif:
        readAbif(file, record, options);
        return;
    case TraceFormat::Scf:
        readScf(file, record, options);
        return;
    case TraceFormat::Zip:
        throw CInvalidFileException(CInvalidFileException::zipArchive, path);
    case TraceFormat::BinHex:
        throw CInvalidFileException(CInvalidFileException::binHex, path);
    case TraceFormat::Ztr:
        readZtr(file, record, options);
        return;
    case TraceFormat::Unrecognised:
        break;
    }
    throw CInvalidFileException(CInvalidFileException::notRecognised, path);
}
} // namespace

TraceFormat loadTrace(const QString& path, TraceRecord& record, const LoadOptions& options)
{
    const int32_t geneticCode = record.geneticCode;
    record.clear(geneticCode);
    try {
        CInputFile file(path);
        TraceFormat format = detectFormat(file);
        readDetected(file, format, path, record, options);
        return format;
    } catch (...) {
        record.clear(geneticCode);
        throw;
    }
}

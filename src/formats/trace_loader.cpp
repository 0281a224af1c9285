#include "trace_loader.h"

#include "abif_read.h"
#include "abif_reader.h"
#include "input_file.h"
#include "invalid_file_exception.h"
#include "scf_reader.h"
#include "trace_record.h"
#include "ztr_reader.h"

#include "platform/file.h"

#include <algorithm>
#include <limits>

namespace {
bool hasReader(TraceFormat format)
{
    return format == TraceFormat::Abif || format == TraceFormat::Scf || format == TraceFormat::Ztr;
}

// Hands the trace data (the bytes from where detection found it to start)
// to the reader of its format. Archives and unknown files are refused with
// the path as given; the readers name the file without its folder.
LoadedTrace readData(const QString& path, TraceFormat format, ByteImage data, TraceRecord& record,
                     const LoadOptions& options)
{
    LoadedTrace loaded;
    loaded.format = format;
    const QString name = fileNameOf(path);
    switch (format) {
    case TraceFormat::Abif:
        record.abif.loadImage(std::move(data), name);
        loaded.notice = readAbifRecord(record, name, options);
        return loaded;
    case TraceFormat::Scf:
        readScfImage(data.data(), data.size(), name, record, options);
        return loaded;
    case TraceFormat::Ztr:
        readZtrImage(data, name, record, options);
        return loaded;
    case TraceFormat::Zip:
        throw CInvalidFileException(CInvalidFileException::zipArchive, path, {"detect.zip", 0});
    case TraceFormat::BinHex:
        throw CInvalidFileException(CInvalidFileException::binHex, path, {"detect.binHex", -1});
    case TraceFormat::Unrecognised:
        break;
    }
    throw CInvalidFileException(CInvalidFileException::notRecognised, path, {"detect.unrecognised", -1});
}

template <typename Read>
LoadedTrace clearedOnFailure(TraceRecord& record, Read read)
{
    const int32_t geneticCode = record.geneticCode;
    record.clear(geneticCode);
    try {
        return read();
    } catch (...) {
        record.clear(geneticCode);
        throw;
    }
}
} // namespace

LoadedTrace loadTrace(const QString& path, TraceRecord& record, const LoadOptions& options)
{
    return clearedOnFailure(record, [&] {
        CInputFile file(path);
        const TraceFormat format = detectFormat(file);
        // Only a trace is read whole; anything else is refused from its head.
        ByteImage data = hasReader(format) ? file.readAll<ByteImage>() : ByteImage();
        return readData(path, format, std::move(data), record, options);
    });
}

LoadedTrace loadTrace(const QString& path, std::span<const uint8_t> bytes, TraceRecord& record,
                      const LoadOptions& options)
{
    return clearedOnFailure(record, [&] {
        // Like an open file, the data is addressed with 32-bit offsets.
        const uint32_t length = uint32_t(std::min<uint64_t>(bytes.size(), std::numeric_limits<uint32_t>::max()));
        uint32_t base = 0;
        const TraceFormat format = detectFormatIn(bytes.data(), std::min<uint32_t>(length, 512), length, &base);
        ByteImage data;
        if (hasReader(format))
            data.assign(bytes.begin() + base, bytes.begin() + length);
        return readData(path, format, std::move(data), record, options);
    });
}

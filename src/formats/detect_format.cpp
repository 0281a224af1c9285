#include "detect_format.h"

#include "byte_order.h"
#include "input_file.h"

#include <cstring>

namespace {
bool startsWith(const uint8_t* p, uint32_t available, const char* text)
{
    size_t n = std::strlen(text);
    return available >= n && std::memcmp(p, text, n) == 0;
}

// An SCF header would start at the '.' at pos: its sample area must fit the file.
bool plausibleScfHeader(const uint8_t* head, uint32_t pos, uint32_t fileLength)
{
    uint64_t samples = readBE32(head + pos + 4);
    uint64_t samplesOffset = readBE32(head + pos + 8);
    uint64_t sampleSize = readBE32(head + pos + 40);
    // Each factor fits 32 bits, so the product and sum fit in 128 bits only;
    // guard the multiplication against wrapping in 64.
    if (sampleSize != 0 && samples > (UINT64_MAX / 4) / sampleSize)
        return false;
    return samples * sampleSize * 4 + samplesOffset <= fileLength;
}
} // namespace

TraceFormat detectFormatIn(const uint8_t* head, uint32_t m, uint32_t fileLength, uint32_t* baseOffset)
{
    static const uint8_t zip[4] = {0x50, 0x4B, 0x03, 0x04};
    static const uint8_t ztr[8] = {0xAE, 0x5A, 0x54, 0x52, 0x0D, 0x0A, 0x1A, 0x0A};
    if (m >= 4 && std::memcmp(head, zip, 4) == 0)
        return TraceFormat::Zip;
    if (m >= 8 && std::memcmp(head, ztr, 8) == 0)
        return TraceFormat::Ztr;
    for (uint32_t i = 0; i + 3 < m; ++i) {
        if (startsWith(head + i, m - i, "ABIF")) {
            *baseOffset = i;
            return TraceFormat::Abif;
        }
    }
    for (uint32_t i = 0; i + 128 < m;) {
        if (!startsWith(head + i, m - i, ".scf")) {
            ++i;
            continue;
        }
        if (plausibleScfHeader(head, i, fileLength)) {
            *baseOffset = i;
            return TraceFormat::Scf;
        }
        i += 2;
    }
    for (uint32_t i = 0; i + 5 < m; ++i)
        if (startsWith(head + i, m - i, "BinHex"))
            return TraceFormat::BinHex;
    return TraceFormat::Unrecognised;
}

TraceFormat detectFormat(CInputFile& file)
{
    uint8_t head[512];
    uint32_t m = file.readHead(head, sizeof head);
    uint32_t offset = 0;
    TraceFormat format = detectFormatIn(head, m, file.dataLength, &offset);
    if (format == TraceFormat::Zip || format == TraceFormat::Ztr)
        return format;
    file.baseOffset = offset;
    file.dataLength -= offset;
    return format;
}

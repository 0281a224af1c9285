#include "scf_header.h"

#include "byte_order.h"

#include <cstring>

bool areaFits(uint64_t offset, uint64_t count, uint64_t width, uint64_t length)
{
    if (offset > length)
        return false;
    if (width != 0 && count > (length - offset) / width)
        return false;
    return true;
}

ScfHeader ScfHeader::parse(const uint8_t* p)
{
    ScfHeader h;
    h.samples = readBE32(p + 4);
    h.samplesOffset = readBE32(p + 8);
    h.bases = readBE32(p + 12);
    h.basesLeftClip = readBE32(p + 16);
    h.basesRightClip = readBE32(p + 20);
    h.basesOffset = readBE32(p + 24);
    h.commentsSize = readBE32(p + 28);
    h.commentsOffset = readBE32(p + 32);
    std::memcpy(h.version.data(), p + 36, 4);
    h.sampleSize = readBE32(p + 40);
    h.codeSet = readBE32(p + 44);
    h.privateSize = readBE32(p + 48);
    h.privateOffset = readBE32(p + 52);
    return h;
}

void ScfHeader::serialize(uint8_t* p) const
{
    std::memset(p, 0, size);
    std::memcpy(p, ".scf", 4);
    writeBE32(p + 4, samples);
    writeBE32(p + 8, samplesOffset);
    writeBE32(p + 12, bases);
    writeBE32(p + 16, basesLeftClip);
    writeBE32(p + 20, basesRightClip);
    writeBE32(p + 24, basesOffset);
    writeBE32(p + 28, commentsSize);
    writeBE32(p + 32, commentsOffset);
    std::memcpy(p + 36, version.data(), 4);
    writeBE32(p + 40, sampleSize);
    writeBE32(p + 44, codeSet);
    writeBE32(p + 48, privateSize);
    writeBE32(p + 52, privateOffset);
}

bool ScfHeader::holdsProbabilities() const
{
    return version[0] < '3' || (version[0] == '3' && version[2] < '1');
}

uint32_t ScfHeader::effectiveSampleSize() const
{
    return majorVersion() < '2' ? 1 : sampleSize;
}

std::optional<RefusalReason> ScfHeader::areaPastEnd(uint64_t fileLength) const
{
    if (fileLength < size)
        return RefusalReason{"scf.tooShort", -1};
    if (!areaFits(commentsOffset, commentsSize, 1, fileLength))
        return RefusalReason{"scf.commentsPastEnd", 28};
    // Four channels: the count of values is samples * 4, which fits 64 bits.
    if (!areaFits(samplesOffset, uint64_t(samples) * 4, effectiveSampleSize(), fileLength))
        return RefusalReason{"scf.samplesPastEnd", 4};
    if (!areaFits(basesOffset, bases, bytesPerBase(), fileLength))
        return RefusalReason{"scf.basesPastEnd", 12};
    return std::nullopt;
}

bool ScfHeader::privateRecordFits(uint64_t fileLength) const
{
    return areaFits(privateOffset, privateSize, 1, fileLength);
}

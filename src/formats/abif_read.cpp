#include "abif_read.h"

#include "byte_order.h"
#include "input_file.h"
#include "invalid_file_exception.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t minimumDirectoryOffset = 128;

int typeWidth(uint16_t type)
{
    switch (type) {
    case abiByte:
    case abiChar:
    case abiBool:
        return 1;
    case abiWord:
    case abiShort:
        return 2;
    case abiLong:
        return 4;
    default:
        return 0;
    }
}

// A byte-swapped load the compiler can vectorise, unlike the shift form.
inline uint16_t loadBE16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return __builtin_bswap16(v);
}

// One loop per element type, so the common 16-bit channels decode without
// a branch per sample.
template <typename Decode>
void decodeAll(const uint8_t* p, int width, int32_t* out, size_t n, Decode decode)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = decode(p + i * size_t(width));
}

void decodeIntegers(uint16_t type, const uint8_t* p, int32_t* out, size_t n)
{
    switch (type) {
    case abiChar:
        return decodeAll(p, 1, out, n, [](const uint8_t* q) { return int32_t(int8_t(q[0])); });
    case abiWord:
        return decodeAll(p, 2, out, n, [](const uint8_t* q) { return int32_t(loadBE16(q)); });
    case abiShort:
        return decodeAll(p, 2, out, n, [](const uint8_t* q) { return int32_t(int16_t(loadBE16(q))); });
    case abiLong:
        return decodeAll(p, 4, out, n, [](const uint8_t* q) { return int32_t(readBE32(q)); });
    default:
        return decodeAll(p, 1, out, n, [](const uint8_t* q) { return int32_t(q[0]); });
    }
}
} // namespace

uint32_t AbiEntry::dataOffset() const
{
    return readBE32(offset.data());
}

bool AbiEntry::hasTag(const char* name) const
{
    return std::memcmp(tag.data(), name, 4) == 0;
}

void CAbiRead::clear()
{
    imageLength = 0;
    entryCount = 0;
    cursor = 0;
    dataBase = 9;
    entries.clear();
    entries.shrink_to_fit();
    image.clear();
    image.shrink_to_fit();
}

void CAbiRead::load(CInputFile& file)
{
    clear();
    if (file.dataLength < minimumDirectoryOffset)
        file.fail({"abif.tooShort", -1});
    loadImage(file.readAll<ByteImage>(), file.GetFileName());
}

void CAbiRead::loadImage(ByteImage bytes, const QString& fileName)
{
    clear();
    auto fail = [&](RefusalReason reason, CInvalidFileException::Kind kind = CInvalidFileException::notRecognised) {
        clear();
        throw CInvalidFileException(kind, fileName, reason);
    };
    const uint64_t length = bytes.size();
    if (length < minimumDirectoryOffset)
        fail({"abif.tooShort", -1});
    const uint8_t* p = bytes.data();
    if (readBE16(p + 4) > 199)
        fail({"abif.version", 4}, CInvalidFileException::unsupportedAbifVersion);
    uint32_t count = readBE32(p + 18);
    uint32_t directory = readBE32(p + 26);
    if (count == 0 || (count & 0x80000000u))
        fail({"abif.entryCount", 18});
    if (directory < minimumDirectoryOffset)
        fail({"abif.directoryOffset", 26});
    if (uint64_t(directory) + uint64_t(count) * entrySize > length)
        fail({"abif.directoryPastEnd", 26});

    std::vector<AbiEntry> list(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = p + directory + uint64_t(i) * entrySize;
        AbiEntry& entry = list[i];
        std::memcpy(entry.tag.data(), e, 4);
        entry.number = int32_t(readBE32(e + 4));
        entry.elementType = readBE16(e + 8);
        entry.elementSize = readBE16(e + 10);
        entry.elementCount = int32_t(readBE32(e + 12));
        entry.dataSize = int32_t(readBE32(e + 16));
        std::memcpy(entry.offset.data(), e + 20, 4);
        entry.entryOffset = uint32_t(directory + uint64_t(i) * entrySize);
        if (entry.isInline())
            continue;
        const int64_t at = entry.entryOffset;
        uint64_t offset = entry.dataOffset();
        uint64_t elements = uint64_t(entry.elementSize) * uint32_t(entry.elementCount);
        if (offset < minimumDirectoryOffset)
            fail({"abif.entryDataOffset", at + 20});
        if (offset + uint32_t(entry.dataSize) > length)
            fail({"abif.entryDataPastEnd", at + 16});
        if (offset + elements > length)
            fail({"abif.entryElementsPastEnd", at + 12});
    }

    image = std::move(bytes);
    imageLength = int64_t(length);
    entries = std::move(list);
    entryCount = int32_t(count);
    dataBase = 1;
    for (const auto& entry : entries)
        if (entry.hasTag("DATA") && entry.number >= 9 && entry.number <= 13)
            dataBase = 9;
}

int32_t CAbiRead::find(const char* tag, int32_t number)
{
    if (entryCount == 0)
        return -1;
    if (cursor < 0 || cursor >= entryCount - 1)
        cursor = 0;
    // Find the run of entries with this tag, wrapping once round the directory.
    int32_t start = cursor;
    while (!entries[size_t(cursor)].hasTag(tag)) {
        if (++cursor >= entryCount)
            cursor = 0;
        if (cursor == start)
            return -1;
    }
    // Walk the run (entries of one tag are adjacent) for the wanted number.
    for (; cursor < entryCount && entries[size_t(cursor)].hasTag(tag); ++cursor)
        if (entries[size_t(cursor)].number == number)
            return cursor;
    return -1;
}

const uint8_t* CAbiRead::dataPointer(int32_t index) const
{
    if (!valid(index))
        return nullptr;
    const AbiEntry& e = entries[size_t(index)];
    if (e.isInline())
        return image.data() + e.entryOffset + 20;
    return image.data() + e.dataOffset();
}

uint32_t CAbiRead::dataAvailable(int32_t index) const
{
    if (!valid(index))
        return 0;
    const AbiEntry& e = entries[size_t(index)];
    if (e.isInline())
        return 4;
    return uint32_t(image.size() - e.dataOffset());
}

std::vector<int32_t> CAbiRead::values(int32_t index, int32_t count) const
{
    std::vector<int32_t> out;
    if (!valid(index) || count <= 0)
        return out;
    const AbiEntry& e = entries[size_t(index)];
    int width = typeWidth(e.elementType);
    if (width == 0 || e.elementCount <= 0)
        return out;
    // Only elements whose bytes exist are decoded, whatever the count claims.
    uint64_t n = std::min<uint64_t>({uint64_t(count), uint64_t(e.elementCount), dataAvailable(index) / uint32_t(width)});
    out.resize(size_t(n));
    decodeIntegers(e.elementType, dataPointer(index), out.data(), size_t(n));
    return out;
}

int32_t CAbiRead::value(int32_t index) const
{
    if (!valid(index))
        return -1;
    if (entries[size_t(index)].elementType == abiFloat)
        return int32_t(floatValue(index));
    auto v = values(index, 1);
    return v.empty() ? -1 : v[0];
}

float CAbiRead::floatValue(int32_t index) const
{
    if (!valid(index))
        return 0.0f;
    if (entries[size_t(index)].elementType == abiFloat)
        return dataAvailable(index) >= 4 && entries[size_t(index)].elementCount > 0 ? readBEFloat(dataPointer(index))
                                                                                      : 0.0f;
    return float(value(index));
}

int32_t CAbiRead::bytes(int32_t index, uint8_t* buffer, int32_t size) const
{
    if (!valid(index) || size <= 0)
        return 0;
    const AbiEntry& e = entries[size_t(index)];
    const uint8_t* p = dataPointer(index);
    const uint64_t available = dataAvailable(index);
    if (e.elementType == abiPString) {
        if (available == 0)
            return 0;
        uint64_t n = std::min<uint64_t>(p[0], available - 1);
        n = std::min<uint64_t>(n, uint64_t(size));
        std::memcpy(buffer, p + 1, size_t(n));
        return int32_t(n);
    }
    if (e.elementSize == 0 || e.elementCount <= 0)
        return 0;
    uint64_t n = std::min<uint64_t>({uint64_t(e.elementCount), available / e.elementSize, uint64_t(size)});
    if (e.elementSize == 1) {
        std::memcpy(buffer, p, size_t(n));
        return int32_t(n);
    }
    for (uint64_t i = 0; i < n; ++i)
        buffer[i] = p[i * e.elementSize + e.elementSize - 1];
    return int32_t(n);
}

int32_t CAbiRead::text(int32_t index, char* buffer, int32_t size) const
{
    if (size <= 0)
        return 0;
    int32_t n = bytes(index, reinterpret_cast<uint8_t*>(buffer), size - 1);
    buffer[n] = 0;
    return n;
}

QString CAbiRead::wideText(int32_t index) const
{
    if (!valid(index))
        return {};
    const AbiEntry& e = entries[size_t(index)];
    if (e.elementType == abiPString || e.elementSize == 1) {
        uint64_t limit = e.elementType == abiPString ? 256 : uint64_t(std::max(e.elementCount, 0));
        std::vector<uint8_t> buffer(size_t(std::min<uint64_t>(dataAvailable(index), limit)));
        int32_t n = bytes(index, buffer.data(), int32_t(buffer.size()));
        auto end = std::find(buffer.begin(), buffer.begin() + n, uint8_t(0));
        return QString::fromUtf8(reinterpret_cast<const char*>(buffer.data()), end - buffer.begin());
    }
    if (e.elementSize == 2 && e.elementCount > 0) {
        // UTF-16 units as stored, in this machine's order.
        uint64_t n = std::min<uint64_t>(uint64_t(e.elementCount), dataAvailable(index) / 2);
        std::vector<char16_t> units(static_cast<size_t>(n));
        std::memcpy(units.data(), dataPointer(index), size_t(n) * 2);
        auto end = std::find(units.begin(), units.end(), char16_t(0));
        return QString::fromUtf16(units.data(), end - units.begin());
    }
    return {};
}

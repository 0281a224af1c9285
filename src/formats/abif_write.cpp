#include "abif_write.h"

#include "byte_order.h"
#include "platform/safe_write.h"
#include "scf_comments.h" // utf8Prefix

#include <algorithm>
#include <cstring>

namespace {
// Values are converted and written in pieces of this many.
constexpr int32_t pieceValues = 2048;

constexpr uint16_t directoryType = 1023;
constexpr uint16_t fileVersion = 101;

uint32_t tagKey(const uint8_t* entry)
{
    return readBE32(entry);
}

int32_t tagNumber(const uint8_t* entry)
{
    return int32_t(readBE32(entry + 4));
}
} // namespace

CAbiWrite::CAbiWrite(CFile& file, int32_t reserve) : m_file(file)
{
    start(reserve);
}

CAbiWrite::CAbiWrite(const QString& path, int32_t reserve)
    : m_replacement(std::make_unique<CFileReplacement>(path, withoutDiskSync())), m_file(m_replacement->file())
{
    start(reserve);
}

void CAbiWrite::start(int32_t reserve)
{
    m_directory.reserve(size_t(std::max(reserve, 0)));
    const uint8_t placeholder[headerSize] = {};
    m_file.Write(placeholder, headerSize);
    m_end = headerSize;
}

// The directory is freed and an unfinished file deleted by the members, also
// when writing stopped half way.
CAbiWrite::~CAbiWrite() = default;

QString CAbiWrite::tooLargeText()
{
    return QStringLiteral("the trace is too large to be stored as ABIF");
}

void CAbiWrite::failTooLarge() const
{
    fail(tooLargeText());
}

void CAbiWrite::fail(const QString& text) const
{
    throw CFileException(CFileException::generic, m_file.GetFilePath(), text);
}

void CAbiWrite::checkCount(int32_t count) const
{
    if (count < 0)
        fail(QStringLiteral("an entry cannot have %1 elements").arg(count));
}

CAbiWrite::DirectoryEntry& CAbiWrite::newEntry(const char* tag, int32_t number, uint16_t elementType,
                                               uint16_t elementSize, uint32_t count, uint64_t dataSize)
{
    if (m_finished)
        fail(QStringLiteral("the file is already complete"));
    if (dataSize > maxFileSize || (dataSize > 4 && m_end + dataSize > maxFileSize))
        failTooLarge();
    DirectoryEntry& e = m_directory.emplace_back();
    std::memcpy(e.data(), tag, 4);
    writeBE32(e.data() + 4, uint32_t(number));
    writeBE16(e.data() + 8, elementType);
    writeBE16(e.data() + 10, elementSize);
    writeBE32(e.data() + 12, count);
    writeBE32(e.data() + 16, uint32_t(dataSize));
    if (dataSize > 4)
        writeBE32(e.data() + 20, uint32_t(m_end));
    return e;
}

void CAbiWrite::writeData(const void* data, uint64_t size)
{
    m_file.Write(data, uint32_t(size));
    m_end += size;
}

template <typename Pack>
void CAbiWrite::addPacked(const char* tag, int32_t number, uint16_t elementType, uint16_t width, int32_t count,
                          Pack pack)
{
    checkCount(count);
    const uint64_t size = uint64_t(count) * width;
    DirectoryEntry& e = newEntry(tag, number, elementType, width, uint32_t(count), size);
    if (size <= 4) {
        pack(0, count, e.data() + 20);
        return;
    }
    std::vector<uint8_t> buffer(size_t(pieceValues) * width);
    for (int32_t first = 0; first < count; first += pieceValues) {
        const int32_t n = std::min(pieceValues, count - first);
        pack(first, n, buffer.data());
        writeData(buffer.data(), uint64_t(n) * width);
    }
}

void CAbiWrite::addShorts(const char* tag, int32_t number, const int32_t* values, int32_t count)
{
    addPacked(tag, number, abiShort, 2, count, [values](int32_t first, int32_t n, uint8_t* out) {
        for (int32_t i = 0; i < n; ++i)
            writeBE16(out + 2 * i, uint16_t(values[first + i]));
    });
}

void CAbiWrite::addLongs(const char* tag, int32_t number, const int32_t* values, int32_t count)
{
    addPacked(tag, number, abiLong, 4, count, [values](int32_t first, int32_t n, uint8_t* out) {
        for (int32_t i = 0; i < n; ++i)
            writeBE32(out + 4 * i, uint32_t(values[first + i]));
    });
}

void CAbiWrite::addBytes(const char* tag, int32_t number, uint16_t elementType, const uint8_t* bytes,
                         int32_t count)
{
    checkCount(count);
    if (elementType != abiPString) {
        addData(tag, number, elementType, 1, count, bytes, uint32_t(count));
        return;
    }
    const int32_t length = std::min(count, maxPString);
    uint8_t data[maxPString + 1];
    data[0] = uint8_t(length);
    if (length > 0)
        std::memcpy(data + 1, bytes, size_t(length));
    addData(tag, number, abiPString, 1, length + 1, data, uint32_t(length + 1));
}

void CAbiWrite::addText(const char* tag, int32_t number, const QString& text)
{
    const QByteArray utf8 = utf8Prefix(text.toUtf8(), maxPString);
    addBytes(tag, number, abiPString, reinterpret_cast<const uint8_t*>(utf8.constData()), int32_t(utf8.size()));
}

void CAbiWrite::addData(const char* tag, int32_t number, uint16_t elementType, uint16_t elementSize, int32_t count,
                        const uint8_t* data, uint32_t size)
{
    checkCount(count);
    DirectoryEntry& e = newEntry(tag, number, elementType, elementSize, uint32_t(count), size);
    if (size == 0)
        return;
    if (size <= 4)
        std::memcpy(e.data() + 20, data, size);
    else
        writeData(data, size);
}

void CAbiWrite::copyEntry(const AbiEntry& entry, const uint8_t* data, uint64_t available)
{
    const uint64_t size = uint32_t(entry.dataSize);
    // A directory that claims more than its image holds cannot be copied faithfully.
    if (size > available || (size > 0 && data == nullptr))
        fail(QStringLiteral("the data of the source entry %1 %2 is missing")
                 .arg(QString::fromLatin1(entry.tag.data(), 4))
                 .arg(entry.number));
    // The count is kept as it was, even where it disagrees with the data size.
    DirectoryEntry& e = newEntry(entry.tag.data(), entry.number, entry.elementType, entry.elementSize,
                                 uint32_t(entry.elementCount), size);
    if (size > 4)
        writeData(data, size);
    else if (size > 0)
        std::memcpy(e.data() + 20, data, size_t(size));
}

void CAbiWrite::finish()
{
    if (m_finished)
        return;
    const uint64_t count = m_directory.size();
    if (m_end + count * CAbiRead::entrySize > maxFileSize)
        failTooLarge();
    // Sorted by tag name as a big-endian number, then by signed tag number;
    // readers find entries of one tag next to each other.
    std::stable_sort(m_directory.begin(), m_directory.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        const uint32_t ka = tagKey(a.data());
        const uint32_t kb = tagKey(b.data());
        return ka != kb ? ka < kb : tagNumber(a.data()) < tagNumber(b.data());
    });
    const uint64_t directoryOffset = m_end;
    for (const DirectoryEntry& e : m_directory)
        writeData(e.data(), e.size());

    uint8_t header[headerSize] = {};
    std::memcpy(header, "ABIF", 4);
    writeBE16(header + 4, fileVersion);
    std::memcpy(header + 6, "tdir", 4);
    writeBE32(header + 10, 1);
    writeBE16(header + 14, directoryType);
    writeBE16(header + 16, CAbiRead::entrySize);
    writeBE32(header + 18, uint32_t(count));
    writeBE32(header + 22, uint32_t(count * CAbiRead::entrySize));
    writeBE32(header + 26, uint32_t(directoryOffset));
    m_file.SeekToBegin();
    m_file.Write(header, headerSize);
    m_finished = true;
    if (m_replacement)
        m_replacement->commit();
}

#pragma once
// An ABIF file being written: a placeholder header, entry data appended in
// the order entries are added, and finally the sorted directory and the real
// header. Every failure raises CFileException with the file's path.

#include "abif_read.h"

#include "platform/file.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CFileReplacement;

class CAbiWrite {
public:
    static constexpr int32_t headerSize = 128;
    // Offsets and sizes are signed 32-bit fields in the format.
    static constexpr uint64_t maxFileSize = 0x7FFFFFFF;
    // The longest pString the format can hold.
    static constexpr int32_t maxPString = 255;

    // Writes the placeholder header into file, which is open for writing
    // and empty; `reserve` is the number of entries expected.
    CAbiWrite(CFile& file, int32_t reserve);
    // Writes a new file that takes the place of any file at path when
    // finish() completes it (not forced to the disk); unfinished, it is
    // deleted.
    CAbiWrite(const QString& path, int32_t reserve);
    ~CAbiWrite();
    CAbiWrite(const CAbiWrite&) = delete;
    CAbiWrite& operator=(const CAbiWrite&) = delete;

    // Element type 4: the low 16 bits of each value.
    void addShorts(const char* tag, int32_t number, const int32_t* values, int32_t count);
    // Element type 5.
    void addLongs(const char* tag, int32_t number, const int32_t* values, int32_t count);
    // Element size 1. A pString (type 18) gets a length byte and at most 255 characters.
    void addBytes(const char* tag, int32_t number, uint16_t elementType, const uint8_t* bytes, int32_t count);
    // A pString of the text in UTF-8, cut to 255 bytes at a character boundary.
    void addText(const char* tag, int32_t number, const QString& text);
    // Any entry whose data is already in file byte order (floats, dates, times).
    void addData(const char* tag, int32_t number, uint16_t elementType, uint16_t elementSize, int32_t count,
                 const uint8_t* data, uint32_t size);
    // An entry of a loaded file with its fields as they were; `available` is
    // how many bytes really exist from `data` on.
    void copyEntry(const AbiEntry& entry, const uint8_t* data, uint64_t available);

    // Sorts and writes the directory, then the header. Nothing may be added after.
    void finish();

    // Entries added so far, as they will appear in the file (unsorted).
    int32_t entryCount() const { return int32_t(m_directory.size()); }

    // The message of the exception raised for data the format cannot hold.
    static QString tooLargeText();

private:
    using DirectoryEntry = std::array<uint8_t, CAbiRead::entrySize>;

    // Appends a directory entry; its data goes inline when it fits, else
    // at the current end of the file (written by the caller with writeData).
    DirectoryEntry& newEntry(const char* tag, int32_t number, uint16_t elementType, uint16_t elementSize,
                             uint32_t count, uint64_t dataSize);
    void writeData(const void* data, uint64_t size);
    template <typename Pack>
    void addPacked(const char* tag, int32_t number, uint16_t elementType, uint16_t width, int32_t count, Pack pack);
    void checkCount(int32_t count) const;
    [[noreturn]] void fail(const QString& text) const;
    [[noreturn]] void failTooLarge() const;

    void start(int32_t reserve);

    std::unique_ptr<CFileReplacement> m_replacement; // when writing by path
    CFile& m_file;
    std::vector<DirectoryEntry> m_directory;
    uint64_t m_end = 0;
    bool m_finished = false;
};

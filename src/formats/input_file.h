#pragma once
// A trace file opened for reading. Readers address its data relative to
// baseOffset, where format detection found the trace data to start.

#include "invalid_file_exception.h"
#include "platform/file.h"

#include <cstdint>

class CInputFile : public CFile {
public:
    // Raises CFileException when the file cannot be opened.
    explicit CInputFile(const QString& path);

    uint32_t baseOffset = 0;
    uint32_t dataLength = 0;

    // Reads exactly count bytes at baseOffset + offset, or raises
    // CInvalidFileException (not recognised) when they are not there.
    void readAt(uint32_t offset, void* buffer, uint32_t count);
    // Reads up to count bytes at absolute position 0; returns how many.
    uint32_t readHead(void* buffer, uint32_t count);

    // Reads the whole data (dataLength bytes from baseOffset) into memory.
    template <typename Buffer>
    Buffer readAll()
    {
        Buffer bytes(dataLength);
        readAt(0, bytes.data(), dataLength);
        return bytes;
    }

    [[noreturn]] void fail(RefusalReason reason) const;
};

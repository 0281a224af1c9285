#include "input_file.h"

#include <limits>

CInputFile::CInputFile(const QString& path) : CFile(path, modeRead | shareDenyWrite | typeBinary)
{
    // The readers seek about in the file: a pipe cannot go back, and a
    // device holds no trace.
    if (kind() == Kind::pipe)
        throw CFileException(CFileException::generic, path, QStringLiteral("cannot read from a pipe"));
    if (kind() == Kind::device)
        fail({"file.device", 0});
    uint64_t length = GetLength();
    dataLength = length > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                 : uint32_t(length);
}

void CInputFile::fail(RefusalReason reason) const
{
    throw CInvalidFileException(CInvalidFileException::notRecognised, GetFileName(), reason);
}

void CInputFile::readAt(uint32_t offset, void* buffer, uint32_t count)
{
    if (uint64_t(offset) + count > dataLength)
        fail({"file.pastEnd", offset});
    Seek(int64_t(baseOffset) + offset, begin);
    uint8_t* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        uint32_t got = Read(p + done, count - done);
        if (got == 0)
            fail({"file.shortRead", int64_t(offset) + done});
        done += got;
    }
}

uint32_t CInputFile::readHead(void* buffer, uint32_t count)
{
    SeekToBegin();
    uint8_t* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        uint32_t got = Read(p + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

#pragma once
// A binary file with the open modes of the classic framework file class, on a
// plain descriptor: every read and write goes straight to the system, so a
// failure shows at the call that caused it and nothing waits in a buffer.
// Failures raise CFileException with the path and the system's own text.

#include "exception.h"

#include <QString>
#include <cstdint>

class CFileException : public CException {
public:
    enum Cause { generic, fileNotFound, accessDenied, diskFull, endOfFile, badSeek };

    CFileException(Cause cause, QString path, QString systemText);

    // The one translation of a system error number: its cause and the
    // system's own text for it ("No space left on device").
    static CFileException fromErrno(int error, const QString& path, Cause fallback = generic);
    [[noreturn]] static void raise(int error, const QString& path, Cause fallback = generic);

    Cause cause() const { return m_cause; }
    const QString& path() const { return m_path; }
    const QString& systemText() const { return m_systemText; }
    QString message() const override;

private:
    Cause m_cause;
    QString m_path;
    QString m_systemText;
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyWrite = 0x0020, // advisory only: Linux has no share modes
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin, current, end };

    CFile();
    // Opens at once; raises CFileException on failure.
    CFile(const QString& path, unsigned flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Returns false and fills *error (when given) instead of raising.
    bool Open(const QString& path, unsigned flags, CFileException* error = nullptr);
    // Takes over an open descriptor; errors name path (the name the user
    // knows the file by, which need not be where the descriptor points).
    void Attach(int descriptor, const QString& path);
    // Closes the file; raises when the system reports a failed write only
    // now (as some network file systems do).
    void Close();
    bool isOpen() const { return m_fd >= 0; }
    // The descriptor, or -1.
    int handle() const { return m_fd; }

    // What an open file is: only a regular one can be read at any position
    // and has a length. A pipe (FIFO, socket) reads once; a device such as
    // /dev/null has no length of its own.
    enum class Kind { regular, pipe, device };
    Kind kind() const;

    // Reads up to count bytes; returns the number read (0 at the end).
    uint32_t Read(void* buffer, uint32_t count);
    // Writes all bytes or raises.
    void Write(const void* buffer, uint32_t count);
    uint64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t GetLength() const;
    uint64_t GetPosition() const;
    // Nothing is buffered here; kept for writers that mark the end of their
    // writes with it.
    void Flush();

    const QString& GetFilePath() const { return m_path; }
    // Name and extension without folder.
    QString GetFileName() const;

    // Raises the last system error for this file.
    [[noreturn]] void throwError(CFileException::Cause fallback) const;

private:
    int m_fd = -1;
    QString m_path;
};

// The name and extension of a path, without folder.
QString fileNameOf(const QString& path);

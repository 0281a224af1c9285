#pragma once
// The one way this program writes a file the user keeps. A write that fails,
// whenever it fails, leaves what was on disk before; a name never holds half
// a file. Two policies:
//
// Replace (CFileReplacement, replaceFile): the new contents go to a file
// beside the target, created for the owner only and held by its descriptor
// from creation to the rename; once every write has succeeded (and, when
// asked, the data is on the disk) it gets its final mode and owner through
// that descriptor and takes the target's name in one rename. The file has
// no name until then (O_TMPFILE; where the file system cannot do that, a
// "gen*.tmp" name beside the target, checked to be still this file before
// the rename). A new target is made the same way, so a run that is killed
// half way leaves no file of that name. Symbolic links are followed to the file at the end of the
// chain, which is the one replaced; the links stay. A replaced file's mode
// and (where allowed) owner carry over; a new file gets the usual mode
// (0666 less the umask) unless the caller names one. A target that is no
// plain file and no folder (a device, a pipe) is written straight into.
//
// Append (appendToFile): bytes added at the end of an existing file, which
// is cut back to its old length if any write fails.
//
// Every failure raises CFileException naming the target as the caller gave
// it, with the system's own text.

#include "file.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct ReplaceOptions {
    // Force the data to the disk before the rename and the folder after it.
    // A batch writing hundreds of files leaves this to the system: a failed
    // write still leaves the old file exactly as it was.
    bool syncToDisk = true;
    // The new file's permission bits; none for the replaced file's own (or
    // the usual mode of a new file).
    std::optional<unsigned> mode;
    // When the complete file cannot take the target's name, keep it under
    // its temporary name (returned by commit) instead of raising.
    bool keepIfNotReplaced = false;
};

// For files written many at a time (batches, tests): as safe against a
// failed write, but the data reaches the disk when the system sees fit.
inline ReplaceOptions withoutDiskSync()
{
    ReplaceOptions options;
    options.syncToDisk = false;
    return options;
}

// A file being written to replace (or create) target.
class CFileReplacement {
public:
    // Opens the file beside the target. Raises CFileException when the
    // target is write-protected (replacing it by rename would get round
    // that) or no file can be made in its folder.
    explicit CFileReplacement(const QString& target, ReplaceOptions options = {});
    // Deletes the file unless it was committed.
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Where the new contents go; its errors name the target.
    CFile& file() { return m_file; }
    // Puts the file in place; returns the path its data now lives at (the
    // target, or with keepIfNotReplaced perhaps the temporary file).
    QString commit();

private:
    QString nameTemporary();
    void discard();

    QString m_target;
    ReplaceOptions m_options;
    QByteArray m_real;      // the file at the end of the target's links
    QByteArray m_folder;    // where the new file is made
    QByteArray m_temporary; // the new file's name once it has one
    bool m_direct = false;  // written straight into a device or pipe
    bool m_done = false;
    CFile m_file;
};

// write fills the file and raises on failure, which passes on after the new
// file is deleted. Returns the path the data now lives at.
QString replaceFile(const QString& target, const std::function<void(CFile&)>& write, ReplaceOptions options = {});
void replaceFile(const QString& target, const QByteArray& bytes, ReplaceOptions options = {});

// write adds to the file, which is open for reading and writing with its
// position at the end. Returns false (having written nothing) when there
// is no file at target; other failures raise.
bool appendToFile(const QString& target, const std::function<void(CFile&)>& write);

// A file that exists and may not be written: no write permission for its
// owner (whoever runs the program, as a read-only attribute would be) or
// one the system refuses to open for writing. A missing file or one that
// is no plain file is not protected.
bool isWriteProtected(const QString& path);

// Makes the folder and any missing parent, each for its owner only; true
// when the folder is there.
bool makeFolders(const QString& path);

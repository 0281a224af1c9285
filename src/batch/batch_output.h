#pragma once
// Writing one output file of a batch so that a failure never damages the
// file of that name already on disk: the data goes to a new file beside the
// target, which then takes the target's place in one rename. Where no file
// is there yet, the new one is made in place and removed if writing fails.
//
// Unlike a document save, the data is not forced to the disk before the
// rename. A batch writes hundreds of files, and waiting for the disk each
// time would take far longer than the conversion itself; a failed write
// still leaves the old file exactly as it was.

#include <QByteArray>
#include <QString>
#include <functional>

// A target that exists but may not be written is refused before anything
// is written; a replaced file's permissions carry over, and a symbolic link
// is followed. Failures raise CFileException naming target.
void writeBatchOutput(const QString& target, const QByteArray& bytes);
// For writers that open their file by name: write(path) creates and fills
// a new file there (in a private folder beside the target) and raises
// CFileException on failure, which passes on after the file is deleted.
void writeBatchOutput(const QString& target, const std::function<void(const QString&)>& write);

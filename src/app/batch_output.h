#pragma once
// Writing one output file of a batch so that a failure never damages the
// file of that name already on disk: the data goes to a temporary file in
// the target's folder, which then takes the target's place in one rename.
//
// Unlike a document save, the data is not forced to the disk before the
// rename. A batch writes hundreds of files, and waiting for the disk each
// time would take far longer than the conversion itself; a failed write
// still leaves the old file exactly as it was.

#include <QByteArray>
#include <QString>
#include <functional>

// write(temporaryPath) fills the file and raises CFileException on failure;
// the temporary file is deleted then and the exception, naming target,
// passes on. A target that exists but may not be written is refused before
// anything is written; a replaced file's permissions carry over, and a
// symbolic link is followed.
void writeBatchOutput(const QString& target, const std::function<void(const QString&)>& write);
void writeBatchOutput(const QString& target, const QByteArray& bytes);

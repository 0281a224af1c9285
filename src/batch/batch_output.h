#pragma once
// Writing one output file of a batch, and keeping a batch's outputs off the
// files it reads.
//
// Every output goes through the safe writer: a new file beside the target
// takes its place in one rename, also where no file was there before, so a
// failed or killed batch never leaves half a file under an output's name
// (which the next run would skip as existing). Unlike a document save, the
// data is not forced to the disk before the rename: a batch writes hundreds
// of files, and waiting for the disk each time would take far longer than
// the conversion itself; a failed write still leaves the old file exactly as
// it was.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CFile;

// A target that exists but may not be written is refused before anything
// is written; a replaced file's permissions carry over, and symbolic links
// are followed. Failures raise CFileException naming target.
void writeBatchOutput(const QString& target, const QByteArray& bytes);
// For writers that write into an open file: write fills it and raises
// CFileException on failure, which passes on after the file is deleted.
void writeBatchOutput(const QString& target, const std::function<void(CFile&)>& write);

// The files a batch reads, known by device and inode (so also under another
// name or through a link), for the exports that must not replace one of
// them with text.
class CBatchInputs {
public:
    explicit CBatchInputs(const QStringList& files);
    // Whether path names one of the inputs.
    bool contains(const QString& path) const;

private:
    std::vector<std::pair<uint64_t, uint64_t>> m_files;
};

// "\"%1\" is one of the files being read; it is not replaced."
QString outputIsInputMessage(const QString& path);

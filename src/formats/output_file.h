#pragma once
// A file created (or truncated) for writing a trace or export.

#include "platform/file.h"

class COutputFile : public CFile {
public:
    // Raises CFileException when the file cannot be created.
    explicit COutputFile(const QString& path) : CFile(path, modeCreate | modeWrite | typeBinary) {}
};

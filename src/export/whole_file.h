#pragma once
// Writing an export file as a whole.

#include <QByteArray>
#include <QString>

// Replaces the file at path by bytes. The bytes go to a temporary file in the
// same folder that is renamed over the target only when everything was
// written, so a failed export leaves whatever was on disk before. Raises
// CFileException with the path and the system's text.
void saveWholeFile(const QString& path, const QByteArray& bytes);

#pragma once
// The vector library's place among the settings: it is loaded when the
// settings are and saved with them at exit. Its percentage ("Vector Score")
// and switches ("Open cutoff", "Remove vector") are ordinary settings.

#include "vector_library_file.h"

#include <QString>
#include <QStringList>

class CProfileStore;

// The single vector values that versions before the library file kept in
// the settings section ("Vector5", "Vector31" ...).
LegacyVectorValue legacyVectorValues(const CProfileStore& store);

// Makes LoadSettings fill library from the first of folders that holds
// "Tracora.vs" (else from the old values of the store), and SaveSettings
// write it into saveFolder.
void registerVectorLibrarySettings(CVectorSeqs& library = applicationVectorSeqs(),
                                   const QStringList& folders = defaultVectorLibraryFolders(),
                                   const QString& saveFolder = vectorLibraryUserFolder());

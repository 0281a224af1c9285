#pragma once
// The vector library file "Tracora.vs" and where it is kept.
//
// UTF-16LE text starting with a byte-order mark, one entry a line, lines
// ended by a line feed:
//   <description>;<enabled 0/1><sequence>;<id>;<hidden 0/1><location 0-3>
// A line needs at least the description and the enabled/sequence field; a
// missing id gets a new one, a missing location means "5' or 3' End".
//
// The library is read from the user's data folder, else from the program's
// own folders (where the default library is installed), else made from the
// single vector values that old versions kept among the settings. It is
// always saved to the user's data folder.

#include "vector_library.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

inline constexpr char16_t kVectorLibraryFileName[] = u"Tracora.vs";

// One line without its line feed. The id is -1 when the line gives none or
// a negative one (the caller assigns a new one); nullopt for a line without
// a second field.
std::optional<VectorEntry> parseVectorLine(QStringView line);
// Every entry of the file, with new ids where the file gives none.
std::vector<VectorEntry> readVectorEntries(QIODevice& device);
// The file's bytes for these entries, hidden ones included.
QByteArray vectorLibraryBytes(const std::vector<VectorEntry>& entries);

// $XDG_DATA_HOME/Tracora (normally ~/.local/share/Tracora).
QString vectorLibraryUserFolder();
// The folder of the program when an application object exists, then the
// installed data folder.
QStringList vectorLibraryProgramFolders();
// The user's folder, then the program's.
QStringList defaultVectorLibraryFolders();

// An old settings value by name ("Vector5", "Vector31" ...): its text when
// it is stored as text, else nullopt.
using LegacyVectorValue = std::function<std::optional<QString>(const QString& name)>;
// The entries that the old values "Vector5", "Vector51", "Vector52" (5' End)
// and "Vector3", "Vector31", "Vector32" (3' End) give.
std::vector<VectorEntry> importLegacyVectors(const LegacyVectorValue& value);

// Reads "Tracora.vs" from the first folder where it can be opened; when
// none can, imports the old values (legacy may be empty: nothing to import).
CVectorSeqs loadVectorLibrary(const QStringList& folders, const LegacyVectorValue& legacy);
// Writes "Tracora.vs" into folder (made for its owner when missing) through
// a new file beside it, so that a failed save leaves the previous library in
// place.
bool saveVectorLibrary(const CVectorSeqs& library, const QString& folder);

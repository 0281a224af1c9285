#pragma once
// Writing a file so that a failure never damages the one it replaces: the
// data goes to a new temporary file ("gen*.tmp") in the target's folder,
// is flushed to disk and then renamed over the target in one step.

#include <QString>
#include <functional>

// What to do when the temporary file is complete but cannot take the
// target's place: keep it (nothing written is lost; the caller carries on
// under its name) or delete it and raise.
enum class FailedReplace { keepTemporary, raise };

// write(temporaryPath) fills the file and raises on failure; the temporary
// file is deleted then and the exception passes on. The new file gets the
// permissions (and, where allowed, the owner) of the file it replaces; a
// symbolic link is followed, so the file it points to is replaced.
// Returns the path the data now lives at: target, or the kept temporary file.
// Raises CFileException (naming target) when no temporary file can be made.
QString writeThroughTemporary(const QString& target, const std::function<void(const QString&)>& write,
                              FailedReplace onFailedReplace);

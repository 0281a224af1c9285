#pragma once
// Per-user folders of the freedesktop layout, shared by the sealing module and
// the enhancement library. No Qt here: both sides of the job interface use it.

#include <optional>
#include <string>
#include <sys/types.h>

namespace tracora {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::optional<std::string> userDataHome();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::optional<std::string> userConfigHome();
// The program's own data folder ("Tracora" in the data home), created
// owner-only when missing.
std::optional<std::string> tracoraDataFolder();

// Creates path and any missing parents with the given mode (existing folders
// are left as they are). True when path is a folder afterwards.
bool makeFolders(const std::string& path, mode_t mode);

} // namespace tracora

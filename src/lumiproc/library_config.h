#pragma once
// Hosts, the archive password and the account-number rule are the service
// provider's and the installation's business, so they come from a
// configuration file and the environment rather than from the library.
//
// File: $LUMIPROC_CONFIG, else $XDG_CONFIG_HOME/Ornivale/lumiproc.conf.
// Lines "key = value"; "#" starts a comment line.
//   server.<account code> = <host[:port]> [<fallback host[:port]>]
//   server.*              = the same, for account codes without a line
//   archive_password      = password of encrypted uploads
//   account_number.<account code>           = number sent with plain uploads
//   account_number_encrypted.<account code> = number sent with encrypted uploads
//   pause_percent         = 0..100, shortens every pause (for tests only)
//   deadline_percent      = 1..100, shortens every network deadline (for tests only)
// Environment: LUMIPROC_ARCHIVE_PASSWORD, LUMIPROC_PAUSE_PERCENT and
// LUMIPROC_DEADLINE_PERCENT override the file. A host may carry "http://" or "https://" in front; plain HTTP is
// the default.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lumiproc {

inline constexpr std::string_view kDefaultArchivePassword = "Rq8Zv#Lp3Wm@Tk6Yb*Nx2Hd9Gs4Fj7Cu5Ea1Oi0Mw";

struct ServerHosts {
    std::string regular;  // base address, "http://host:port"
    std::string fallback; // the same host when the line names only one
};

struct LibraryConfig {
    std::map<std::string, ServerHosts> servers;
    std::map<std::string, uint32_t> accountNumbers;
    std::map<std::string, uint32_t> encryptedAccountNumbers;
    std::string archivePassword {kDefaultArchivePassword};
    int pausePercent = 100;
    int deadlinePercent = 100;

    // The hosts for an account code, or those of "*", or none.
    std::optional<ServerHosts> serversFor(const std::string& accountCode) const;
    // The configured number; without one, the 32-bit FNV-1a hash of the code.
    uint32_t accountNumber(const std::string& accountCode, bool encryptUploads) const;
};

LibraryConfig parseLibraryConfig(std::string_view text);
// Reads the file (when there is one) and applies the environment.
LibraryConfig loadLibraryConfig();
// "host[:port]" or "scheme://host[:port]" as a base address; empty when the
// text is not a plain host and port.
std::string serverBaseAddress(std::string_view text);

} // namespace lumiproc

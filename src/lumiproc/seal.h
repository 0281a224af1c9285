#pragma once
// Seals the enhancement job block for the trip from the program into the
// lumiproc library and opens it there: authenticated encryption with a random
// key of the current user, kept owner-only in the user's data folder and
// created on first use. A fixed entropy text, compiled into both sides, is
// bound in as additional data, so bytes sealed for another purpose do not open.

#include "secret_memory.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracora {

// Shared by the program and the library; both must use the same text.
inline constexpr std::string_view kJobSealEntropy = "Lq7Rv";
// Sealed bytes are this much longer than what they seal (nonce and tag).
inline constexpr std::size_t kSealOverheadBytes = 40;

// Seals size bytes; creates the user's key when it does not exist yet.
// Empty when the key cannot be read or created.
std::optional<std::vector<unsigned char>> sealBytes(const void* data, std::size_t size,
                                                    std::string_view entropy = kJobSealEntropy);

// Opens sealed bytes. Fails for a null address, a count of 0, another
// entropy text, another key, a missing key or any altered byte. Never creates
// a key.
std::optional<SecretBytes> openSealedBytes(const void* data, std::size_t size,
                                           std::string_view entropy = kJobSealEntropy);

// Where the user's sealing key lives (for tests and diagnostics).
std::optional<std::string> sealKeyPath();

} // namespace tracora

#pragma once
// Seals the enhancement job block for the trip from the program into the
// lumiproc library and opens it there: authenticated encryption with a random
// key of the current user, kept owner-only in the user's data folder and
// created on first use. A fixed entropy text, compiled into both sides, is
// bound in as additional data, so bytes sealed for another purpose do not open.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracora {

// Shared by the program and the library; both must use the same text.
inline constexpr std::string_view kJobSealEntropy = "Lq7Rv";
// Sealed bytes are this much longer than what they seal (nonce and tag).
inline constexpr std::size_t kSealOverheadBytes = 40;

// Zeroes what it held before the memory goes back to the heap, since an opened
// block carries proxy credentials.
template <class T>
struct WipingAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = WipingAllocator<U>;
    };
    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U>&) noexcept {}
    void deallocate(T* p, std::size_t n) noexcept;
};

void wipeMemory(void* data, std::size_t size) noexcept;

template <class T>
void WipingAllocator<T>::deallocate(T* p, std::size_t n) noexcept
{
    wipeMemory(p, n * sizeof(T));
    std::allocator<T>::deallocate(p, n);
}

using SecretBytes = std::vector<unsigned char, WipingAllocator<unsigned char>>;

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

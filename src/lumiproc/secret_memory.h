#pragma once
// Memory for secrets: the opened job block and the proxy password. It is
// taken straight from the kernel in whole pages that are kept out of core
// dumps and, where the user's lock limit allows, out of swap, and it is
// zeroed before the pages are given back.

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace tracora {

void wipeMemory(void* data, std::size_t size) noexcept;

// Pages holding at least size bytes, zero-filled; throws std::bad_alloc.
void* allocateSecretPages(std::size_t size);
// Wipes and unmaps what allocateSecretPages(size) returned; null is ignored.
void releaseSecretPages(void* pages, std::size_t size) noexcept;

template <class T>
struct SecretAllocator {
    using value_type = T;
    SecretAllocator() = default;
    template <class U>
    SecretAllocator(const SecretAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateSecretPages(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { releaseSecretPages(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const SecretAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Growing one moves it to fresh pages and wipes the old ones.
using SecretBytes = std::vector<unsigned char, SecretAllocator<unsigned char>>;

// One plain object on secret pages of its own, zero-filled.
template <class T>
class SecretBox {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    SecretBox() : m_object(new (allocateSecretPages(sizeof(T))) T {}) {}
    ~SecretBox() { releaseSecretPages(m_object, sizeof(T)); }
    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;

    T& operator*() const noexcept { return *m_object; }

private:
    T* m_object;
};

} // namespace tracora

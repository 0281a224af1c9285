#include "secret_memory.h"

#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tracora {
namespace {

std::size_t pageSize() noexcept
{
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The length mapped for size bytes: whole pages, at least one. Callers make
// sure size is a page short of the largest size_t.
std::size_t mappedLength(std::size_t size) noexcept
{
    const std::size_t page = pageSize();
    return size == 0 ? page : (size + page - 1) / page * page;
}

} // namespace

void wipeMemory(void* data, std::size_t size) noexcept
{
    if (data != nullptr && size > 0)
        sodium_memzero(data, size);
}

void* allocateSecretPages(std::size_t size)
{
    if (size > std::numeric_limits<std::size_t>::max() - pageSize())
        throw std::bad_alloc();
    const std::size_t length = mappedLength(size);
    void* pages = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    // Both are wishes: a kernel may not know the advice, and locking fails
    // past RLIMIT_MEMLOCK. The secret is wiped on release either way.
    (void)madvise(pages, length, MADV_DONTDUMP);
    (void)mlock(pages, length);
    return pages;
}

void releaseSecretPages(void* pages, std::size_t size) noexcept
{
    if (pages == nullptr)
        return;
    const std::size_t length = mappedLength(size);
    wipeMemory(pages, length);
    (void)munlock(pages, length);
    (void)munmap(pages, length);
}

} // namespace tracora

#include "curl_setup.h"

#include "secret_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <malloc.h>
#include <mutex>

// libcurl takes memory functions only from the first global initialisation
// of the process, made before any other libcurl call. The program itself
// talks HTTP through Qt, so this library is libcurl's only user there. In a
// host that set libcurl up first, that host's functions stay and libcurl's
// copies are freed unwiped; the job still runs.
//
// The functions keep no size header of their own: each block is a plain
// malloc block whose size comes from malloc_usable_size. Blocks therefore stay
// interchangeable with the default functions, should another user of libcurl
// in the process clean it up and set it up again with those.

namespace lumiproc {
namespace {

void wipingFree(void* block)
{
    if (block == nullptr)
        return;
    tracora::wipeMemory(block, malloc_usable_size(block));
    std::free(block);
}

// Always moves the contents, so the old block can be wiped: a realloc in
// place of it could leave the old bytes behind unwiped.
void* wipingRealloc(void* block, size_t size)
{
    if (block == nullptr)
        return std::malloc(size);
    void* moved = std::malloc(std::max<size_t>(size, 1));
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, std::min(malloc_usable_size(block), size));
    wipingFree(block);
    return moved;
}

void* plainMalloc(size_t size)
{
    return std::malloc(size);
}

void* plainCalloc(size_t count, size_t size)
{
    return std::calloc(count, size);
}

char* plainStrdup(const char* text)
{
    return strdup(text);
}

} // namespace

void setUpCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init_mem(CURL_GLOBAL_DEFAULT, plainMalloc, wipingFree, wipingRealloc, plainStrdup, plainCalloc);
    });
}

} // namespace lumiproc

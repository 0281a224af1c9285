#include "ztr_chunks.h"

#include <cstring>

bool ZtrChunk::hasType(const char* name) const
{
    return std::memcmp(type.data(), name, 4) == 0;
}

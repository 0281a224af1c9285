/* Compiles the library's public header as C: the header's own static checks
 * of the block layout then run in C as well, and the test compares what C
 * sees with what C++ sees. */
#include "lumiproc/lumiproc.h"

size_t lumiprocBlockSizeInC(void);
size_t lumiprocOffsetInC(int field);

size_t lumiprocBlockSizeInC(void)
{
    return sizeof(LumicallJobBlock);
}

size_t lumiprocOffsetInC(int field)
{
    switch (field) {
    case 0: return offsetof(LumicallJobBlock, resultLine);
    case 1: return offsetof(LumicallJobBlock, accountCode);
    case 2: return offsetof(LumicallJobBlock, fallbackAllowed);
    case 3: return offsetof(LumicallJobBlock, resultCode);
    default: return offsetof(JobRecord, size);
    }
}

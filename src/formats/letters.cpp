#include "letters.h"

namespace {
ByteTable makeUpperCase()
{
    ByteTable t{};
    for (int i = 0; i < 256; ++i)
        t[i] = uint8_t(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    return t;
}

ByteTable makeComplement()
{
    // Complements of A..Z; note U pairs with A but A pairs with T.
    static const char upper[] = "TVGHEFCDIJMLKNOPQYSAABWXRZ";
    ByteTable t{};
    for (int i = 0; i < 256; ++i)
        t[i] = uint8_t(i);
    for (int i = 0; i < 26; ++i) {
        t['A' + i] = uint8_t(upper[i]);
        t['a' + i] = uint8_t(upper[i] - 'A' + 'a');
    }
    return t;
}
} // namespace

const ByteTable& upperCaseTable()
{
    static const ByteTable table = makeUpperCase();
    return table;
}

const ByteTable& complementTable()
{
    static const ByteTable table = makeComplement();
    return table;
}

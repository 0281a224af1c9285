#include "ztr_chunks.h"

#include <algorithm>
#include <cstring>

namespace {
// The NUL-terminated string at text[from], never reaching past length.
QByteArray stringAt(const uint8_t* text, size_t from, size_t length)
{
    size_t stop = from;
    while (stop < length && text[stop] != 0)
        ++stop;
    return QByteArray(reinterpret_cast<const char*>(text + from), qsizetype(stop - from));
}

bool keyMatches(const QByteArray& key, const char* a, const char* b)
{
    return key == a || (b != nullptr && key == b);
}
} // namespace

bool ZtrChunk::hasType(const char* name) const
{
    return std::memcmp(type.data(), name, 4) == 0;
}

const uint8_t* ZtrChunk::content() const
{
    return data.size() > 1 ? data.data() + 1 : nullptr;
}

uint32_t ZtrChunk::contentLength() const
{
    if (dataLength == 0 || data.size() <= 1)
        return 0;
    return uint32_t(std::min<size_t>(dataLength - 1, data.size() - 1));
}

const ZtrChunk* CZtrChunks::find(const char* type) const
{
    for (const ZtrChunk& c : chunks)
        if (c.hasType(type))
            return &c;
    return nullptr;
}

std::optional<QByteArray> CZtrChunks::textValue(const char* key, const char* secondKey) const
{
    for (const ZtrChunk& c : chunks) {
        if (!c.hasType("TEXT"))
            continue;
        const uint8_t* text = c.content();
        const size_t length = c.contentLength();
        size_t at = 0;
        // Pairs of key and value, each ended by a NUL; an empty key ends the list.
        while (at < length && text[at] != 0) {
            QByteArray k = stringAt(text, at, length);
            at += size_t(k.size()) + 1;
            if (at > length)
                break;
            QByteArray value = stringAt(text, at, length);
            if (keyMatches(k, key, secondKey))
                return value;
            at += size_t(value.size()) + 1;
        }
    }
    return std::nullopt;
}

#include "text_convert.h"

namespace lumiproc {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

template <class Out>
void appendUtf8(Out& out, char32_t c)
{
    using Unit = typename Out::value_type;
    if (c < 0x80) {
        out.push_back(static_cast<Unit>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<Unit>(0xC0 | (c >> 6)));
        out.push_back(static_cast<Unit>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<Unit>(0xE0 | (c >> 12)));
        out.push_back(static_cast<Unit>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<Unit>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<Unit>(0xF0 | (c >> 18)));
        out.push_back(static_cast<Unit>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<Unit>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<Unit>(0x80 | (c & 0x3F)));
    }
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Decodes one UTF-8 sequence at text[i], advancing i; rejects overlong forms,
// surrogates and values past U+10FFFF.
char32_t decodeUtf8(std::string_view text, size_t& i)
{
    auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    size_t extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
    if (extra == 0 || lead > 0xF4)
        return kReplacement;
    char32_t c = lead & (0x3F >> extra);
    for (size_t k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    return c;
}

template <class Out>
void encodeUtf8(std::u16string_view text, Out& out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
}

std::size_t fieldLength(const char16_t* field, std::size_t capacity)
{
    std::size_t length = 0;
    while (length < capacity && field[length] != 0)
        ++length;
    return length;
}

} // namespace

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    encodeUtf8(text, out);
    return out;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        appendUtf16(out, decodeUtf8(text, i));
    return out;
}

std::u16string fieldText(const char16_t* field, std::size_t capacity)
{
    return std::u16string(field, fieldLength(field, capacity));
}

tracora::SecretBytes secretFieldUtf8(const char16_t* field, std::size_t capacity)
{
    std::u16string_view text(field, fieldLength(field, capacity));
    tracora::SecretBytes out;
    // A UTF-16 unit never takes more than three bytes (a pair takes four).
    out.reserve(3 * text.size() + 1);
    encodeUtf8(text, out);
    out.push_back(0);
    return out;
}

} // namespace lumiproc

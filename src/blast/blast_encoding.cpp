#include "blast_encoding.h"

namespace {
// Characters with a meaning in addresses and forms. The capital "W" is
// escaped too, so that requests reach the service in the form they always had.
constexpr char escapedCharacters[] = ";/?:@&=+$,%W<>\"#{}|\\^[]`";

bool needsEscape(unsigned char byte)
{
    if (byte < 0x20 || byte >= 0x80)
        return true;
    for (const char c : escapedCharacters) {
        if (c != '\0' && static_cast<unsigned char>(c) == byte)
            return true;
    }
    return false;
}
} // namespace

QByteArray blastEncoded(const QByteArray& text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            encoded += '+';
        } else if (needsEscape(byte)) {
            encoded += '%';
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

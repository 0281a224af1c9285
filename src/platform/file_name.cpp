#include "file_name.h"

namespace {
constexpr char16_t escapeBase = 0xDC00;

// The length of the valid UTF-8 sequence that starts at bytes[i], 0 when
// none does: no overlong forms, no surrogates, nothing above U+10FFFF.
int validSequenceLength(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return uint8_t(bytes[k]); };
    const uint8_t lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    return length;
}

bool isEscapedByte(char16_t unit)
{
    return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF;
}
} // namespace

QString decodeFileName(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0; // start of the valid bytes not yet decoded
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = validSequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + run, i - run);
        name += QChar(char16_t(escapeBase + uint8_t(bytes[i])));
        run = ++i;
    }
    name += QString::fromUtf8(bytes.constData() + run, i - run);
    return name;
}

QByteArray encodeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // The low half of a proper pair is never an escaped byte.
        const bool paired = i > 0 && QChar::isHighSurrogate(name[i - 1].unicode());
        if (!isEscapedByte(unit) || paired)
            continue;
        bytes += QStringView(name).sliced(run, i - run).toUtf8();
        bytes += char(unit - escapeBase);
        run = i + 1;
    }
    bytes += QStringView(name).sliced(run).toUtf8();
    return bytes;
}

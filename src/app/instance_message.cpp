/*
 * Packs the startup switches and one path into the fixed 552-byte hand-over message, and unpacks
 * it again after checking its size and terminator. Integers go through Qt's little-endian helpers,
 * so the layout does not depend on the host. Encoding and decoding share the same offsets and must
 * change together.
 */
#include "instance_message.h"

#include <QtEndian>

namespace {
void putInt(char* at, int32_t value)
{
    qToLittleEndian(value, at);
}

int32_t getInt(const char* at)
{
    return qFromLittleEndian<int32_t>(at);
}
} // namespace

bool fitsInstanceMessage(const QString& path)
{
    // Fewer than 260 units leaves at least one zero unit after the path. A NUL inside the path
    // would end it early on decoding.
    return !path.isEmpty() && path.size() < instancePathUnits && !path.contains(QChar(0));
}

std::optional<QByteArray> encodeInstanceMessage(const StartupOptions& options, const QString& path)
{
    if (!fitsInstanceMessage(path))
        return std::nullopt;
    QByteArray bytes(instanceMessageSize, '\0');
    char* data = bytes.data();
    putInt(data + 0, options.goToBase);
    putInt(data + 4, options.frame);
    putInt(data + 8, options.reverse);
    putInt(data + 12, options.left);
    putInt(data + 16, options.top);
    putInt(data + 20, options.width);
    putInt(data + 24, options.height);
    // Byte 28 holds the flag; bytes 29 to 31 stay zero from the buffer's fill.
    data[28] = static_cast<char>(options.separateInstance);
    for (qsizetype i = 0; i < path.size(); ++i)
        qToLittleEndian<uint16_t>(path[i].unicode(), data + instanceOptionsSize + 2 * i);
    return bytes;
}

std::optional<InstanceMessage> decodeInstanceMessage(QByteArrayView bytes)
{
    if (bytes.size() != instanceMessageSize)
        return std::nullopt;
    const char* data = bytes.data();
    InstanceMessage message;
    StartupOptions& options = message.options;
    options.goToBase = getInt(data + 0);
    options.frame = getInt(data + 4);
    options.reverse = getInt(data + 8);
    options.left = getInt(data + 12);
    options.top = getInt(data + 16);
    options.width = getInt(data + 20);
    options.height = getInt(data + 24);
    options.separateInstance = static_cast<uint8_t>(data[28]);

    const char* units = data + instanceOptionsSize;
    qsizetype length = 0;
    // The loop stops at the first zero unit. A length of 260 means no terminator was found, and a
    // zero first unit means an empty path; both are refused.
    while (length < instancePathUnits && qFromLittleEndian<uint16_t>(units + 2 * length) != 0)
        ++length;
    if (length == 0 || length == instancePathUnits)
        return std::nullopt;
    message.path.resize(length);
    for (qsizetype i = 0; i < length; ++i)
        message.path[i] = QChar(qFromLittleEndian<uint16_t>(units + 2 * i));
    return message;
}

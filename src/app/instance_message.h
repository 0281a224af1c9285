#pragma once
// The message a second start of the program hands to the running one for
// each file: the 32-byte switch block followed by the file path as 260 UTF-16
// code units, NUL-terminated and padded with zeros; 552 bytes in all. Every
// field is little-endian. The message comes from another process, so reading
// it checks its size and its fields before anything is used.

#include "batch/startup_options.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

// Marks a hand-over on the wire, in front of the message and its length.
constexpr uint32_t instanceMessageId = 0x39A81CD5;
constexpr qsizetype instanceOptionsSize = 32;
constexpr qsizetype instancePathUnits = 260;
constexpr qsizetype instanceMessageSize = instanceOptionsSize + 2 * instancePathUnits;
static_assert(instanceMessageSize == 552);

struct InstanceMessage {
    StartupOptions options;
    QString path;
};

// A path fits when it is not empty, holds no NUL and leaves room for the
// terminator (at most 259 code units).
bool fitsInstanceMessage(const QString& path);

// The 552 bytes; nothing when the path does not fit.
std::optional<QByteArray> encodeInstanceMessage(const StartupOptions& options, const QString& path);

// Nothing unless bytes are exactly 552 long and the path field holds a
// non-empty path ended by a NUL inside its 260 units.
std::optional<InstanceMessage> decodeInstanceMessage(QByteArrayView bytes);

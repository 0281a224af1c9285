#pragma once
// The switches that apply to the files named on the command line. The block
// is also the head of the message a second start hands to the running
// program, so its layout (32 bytes, little-endian fields) is fixed.

#include <QStringView>
#include <cstddef>
#include <cstdint>

struct StartupOptions {
    int32_t goToBase = 0;         // /b: above 0, base index at the left edge
    int32_t frame = 0;            // /f: 1 ... 3 a translation frame, -1 the longest open reading frame
    int32_t reverse = 0;          // /r: 1 reverse-complement, -1 show forward, 0 as loaded
    int32_t left = -1;            // /l: window left edge, -1 not given
    int32_t top = -1;             // /l: window top edge, -1 not given
    int32_t width = 0;            // /w: window width, 0 not given
    int32_t height = 0;           // /w: window height, 0 not given
    uint8_t separateInstance = 0; // start a program of its own instead of handing the files over
    uint8_t padding[3] = {};

    bool operator==(const StartupOptions&) const = default;
};

static_assert(sizeof(StartupOptions) == 32);
static_assert(offsetof(StartupOptions, frame) == 4 && offsetof(StartupOptions, reverse) == 8);
static_assert(offsetof(StartupOptions, left) == 12 && offsetof(StartupOptions, top) == 16);
static_assert(offsetof(StartupOptions, width) == 20 && offsetof(StartupOptions, height) == 24);
static_assert(offsetof(StartupOptions, separateInstance) == 28);

// Applies one switch, given without its leading "/" or "-" ("b120", "fA",
// "w800x600"). The letters b, f, l, r and w count in either case; any other
// switch only asks for a program of its own.
void applySwitch(StartupOptions& options, QStringView body);

// A decimal number as the switches read it: leading blanks, a sign, then
// digits (none reads as 0; too large holds at the 32-bit limits). end is
// where the number stops.
struct SwitchNumber {
    int32_t value = 0;
    qsizetype end = 0;
};
SwitchNumber readSwitchNumber(QStringView text, qsizetype from);

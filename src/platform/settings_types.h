#pragma once
// Small value types of the settings that every layer shares: colours as
// stored (red in the lowest byte), the display font choice and the
// translation rows a view shows.

#include <array>
#include <cstdint>

// A colour reference: 0x00BBGGRR, the form in which colours are stored.
using ColorRef = uint32_t;

constexpr ColorRef makeColorRef(uint8_t red, uint8_t green, uint8_t blue)
{
    return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}
constexpr uint8_t redOf(ColorRef color) { return static_cast<uint8_t>(color & 0xFF); }
constexpr uint8_t greenOf(ColorRef color) { return static_cast<uint8_t>((color >> 8) & 0xFF); }
constexpr uint8_t blueOf(ColorRef color) { return static_cast<uint8_t>((color >> 16) & 0xFF); }

// Indices of traceColors.
enum TraceColorIndex : int {
    colorG = 0,
    colorA,
    colorT,
    colorC,
    colorN,
    colorFrame1,
    colorFrame2,
    colorFrame3,
    traceColorCount
};

using TraceColors = std::array<ColorRef, traceColorCount>;

// The display colours before anything is stored or migrated.
constexpr TraceColors defaultTraceColors = {
    makeColorRef(0, 0, 0),     makeColorRef(0, 128, 64), makeColorRef(255, 0, 0), makeColorRef(0, 0, 255),
    makeColorRef(255, 0, 255), makeColorRef(255, 0, 128), makeColorRef(0, 0, 0),  makeColorRef(128, 128, 0),
};

// The "Font" setting.
enum DisplayFontKind : int32_t { fontSystemFixed = 0, fontCourier = 1, fontBoldCourier = 2 };

// Which translation rows a view draws.
enum class TranslationMode : int32_t { None = 0, OneLine = 1, ThreeLines = 2, Frame1 = 3, Frame2 = 4, Frame3 = 5 };

// Number of sequence export formats ("Export Format" 0 … 6).
constexpr int sequenceFormatCount = 7;

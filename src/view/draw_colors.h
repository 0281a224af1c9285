#pragma once
// Colours of the chromatogram drawing: the stored display colours as Qt
// colours, and the fixed colours the drawing uses beside them.

#include "platform/settings_types.h"

#include <QColor>
#include <cstdint>

inline QColor qColor(ColorRef color)
{
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

// Each of red, green and blue subtracted from 255.
constexpr ColorRef complementColor(ColorRef color)
{
    return makeColorRef(uint8_t(255 - redOf(color)), uint8_t(255 - greenOf(color)), uint8_t(255 - blueOf(color)));
}

constexpr ColorRef qualityBoxColor = makeColorRef(223, 223, 223);
constexpr ColorRef selectionBackColor = makeColorRef(191, 191, 191);
constexpr ColorRef trimShadeColor = makeColorRef(255, 255, 215);
constexpr ColorRef caretColor = makeColorRef(64, 64, 64); // the stock dark-grey brush
constexpr ColorRef blackColor = makeColorRef(0, 0, 0);
constexpr ColorRef whiteColor = makeColorRef(255, 255, 255);

// The colour of a base letter: A, C, G, T and N their own, the other IUPAC
// ambiguity codes the N colour, anything else black. Case does not matter.
ColorRef letterColor(uint8_t letter, const TraceColors& colors);

// The index in TraceColors of a channel showing this letter, or -1 when the
// letter is none of A, C, G, T.
int channelColorIndex(uint8_t letter);

#include "draw_colors.h"

#include "formats/letters.h"

int channelColorIndex(uint8_t letter)
{
    switch (letter) {
    case 'G':
        return colorG;
    case 'A':
        return colorA;
    case 'T':
        return colorT;
    case 'C':
        return colorC;
    default:
        return -1;
    }
}

ColorRef letterColor(uint8_t letter, const TraceColors& colors)
{
    const uint8_t upper = upperBase(letter);
    const int own = channelColorIndex(upper);
    if (own >= 0)
        return colors[size_t(own)];
    switch (upper) {
    case 'N':
    case 'B':
    case 'D':
    case 'H':
    case 'K':
    case 'M':
    case 'R':
    case 'S':
    case 'V':
    case 'W':
    case 'Y':
        return colors[colorN];
    default:
        return blackColor;
    }
}

#include "quality.h"

#include <cmath>

uint8_t phredFromProbability(uint8_t v)
{
    if (v == 255)
        return 60;
    // Single precision on purpose: the stored files were made that way.
    float q = -10.0f * std::log10(float(255 - v) / 255.0f);
    return uint8_t(int(q));
}

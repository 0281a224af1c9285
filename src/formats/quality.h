#pragma once
#include <cstdint>

// Converts a value on the old 0-255 probability scale to the Phred scale.
uint8_t phredFromProbability(uint8_t v);

#pragma once

#include <cstdint>

// The two trims a file gives, either as base indices or as sample
// positions (the reader that returns one says which); -1 for none.
struct TrimPair {
    int64_t left = -1;
    int64_t right = -1;
};

#pragma once
// Where the view's first visible sample goes for each way of scrolling.
// pos is the current first sample, w the visible width in samples and P the
// point count of the displayed trace. The scroll bar and the keys stop 8
// samples past the end; the wheel has no right limit.

#include <cstdint>

constexpr int64_t scrollLine = 16;

int64_t lineRightPos(int64_t pos, int64_t w, int64_t P);
int64_t lineLeftPos(int64_t pos);
int64_t pageLeftPos(int64_t pos, int64_t w);
int64_t pageRightPos(int64_t pos, int64_t w, int64_t P);
int64_t endPos(int64_t w, int64_t P);
// One wheel notch is a delta of 120: 60 samples.
int64_t wheelPos(int64_t pos, int delta);

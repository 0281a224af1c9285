#pragma once
// Reading the program's small UTF-16LE data files line by line.

#include <QIODevice>
#include <QStringView>
#include <functional>

// Calls onLine for each line of UTF-16LE text read from the device: lines end
// at a line feed, a leading byte-order mark is dropped, and a line longer than
// a megabyte of characters is skipped rather than held in memory. onLine
// returns false to stop reading.
void readUtf16Lines(QIODevice& device, const std::function<bool(QStringView)>& onLine);

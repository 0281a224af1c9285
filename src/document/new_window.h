#pragma once
// What a document gets before a new window first shows it (the view's
// initial update; --render draws it the same way).

#include <cstdint>

class CTraceFile;

// When "Auto Frame" is on, chooses the frame of the longest open reading
// frame (the Longest ORF command: it may reverse-complement the document
// first, and tells the views the frame); then the opening trims. Returns
// the frame chosen, 1 ... 3, or 0 when none was. An empty document is left
// as it is.
int32_t prepareForNewWindow(CTraceFile& document);

#pragma once
// Batch Print: every chosen file printed without a dialog, with the current
// print options, on the Print Setup printer, through a window of its own
// that goes again at the end.

#include <QStringList>

class CTracoraApp;

// Opens each file in turn in one window (a window slot without a document,
// or a new one), skips files that do not open or hold no trace, reverse-
// complements a forward trace when reverseComplement is set, prints it and
// clears its modified mark; then closes that window and activates the one
// that was active before. Nothing is reported at the end.
void printBatch(CTracoraApp& app, const QStringList& paths, bool reverseComplement);

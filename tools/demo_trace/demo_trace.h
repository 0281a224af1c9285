#pragma once
// A simulated four-colour sequencing trace for demonstrations: a known
// sequence (cloning-vector stretch, then an open reading frame, then vector
// again) read out as Gaussian peaks with uneven spacing and heights, a signal
// that rises and then slowly falls, noise, a dye blob, a few mixed peaks,
// broadening peaks towards the 3' end, and quality values judged from the
// simulated peaks themselves.

#include "formats/trace_record.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

struct DemoTrace {
    TraceRecord record;
    QByteArray truth;                  // the sequence that was simulated
    std::vector<int32_t> mixedBases;   // indices simulated with a second base under the peak
    int32_t vectorEnd = 0;             // index of the first base after the 5' vector stretch
};

// The same seed always gives the same trace.
DemoTrace simulateDemoTrace(uint32_t seed = 20240307);

// The sequence of the demonstration trace: vector, insert, vector.
QByteArray demoSequence();
int32_t demoVectorLength();

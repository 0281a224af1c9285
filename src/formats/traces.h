#pragma once
// The signal channels of one trace: up to four channels sampled at the same points.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct TraceChannel {
    std::vector<int32_t> samples; // pointCount values when in use, else empty
    uint8_t base = 0;             // upper-case letter the channel shows, 0 when unnamed
};

class CTraces {
public:
    virtual ~CTraces() = default;

    std::array<TraceChannel, 4> channels;
    int32_t channelCount = 0;
    int32_t pointCount = 0;
    int32_t maxValue = 1;
    std::array<int32_t, 4> signal{};

    void clear();
    void recomputeMax();
    // Complements each channel's letter and reverses its samples.
    void reverseComplement();
    // Largest sample of any channel over [first, first+count), never below
    // maxValue / 64 and never 0.
    int32_t maxInRange(int32_t first, int32_t count) const;
    bool hasSignal() const { return signal[0] != 0; }
    // "prefix" followed by "A:n C:n G:n T:n"; false and empty text when
    // the file gave no signal strengths.
    bool signalText(const QString& prefix, QString& text) const;
};

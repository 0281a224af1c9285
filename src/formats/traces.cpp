#include "traces.h"

#include "letters.h"

#include <algorithm>

void CTraces::clear()
{
    for (auto& c : channels) {
        c.samples.clear();
        c.samples.shrink_to_fit();
        c.base = 0;
    }
    channelCount = 0;
    pointCount = 0;
    maxValue = 1;
    signal.fill(0);
}

void CTraces::recomputeMax()
{
    maxValue = 1;
    // A plain running maximum: it vectorises, max_element does not.
    for (int32_t i = 0; i < channelCount; ++i) {
        int32_t m = maxValue;
        for (int32_t v : channels[i].samples)
            m = v > m ? v : m;
        maxValue = m;
    }
}

void CTraces::reverseComplement()
{
    for (int32_t i = 0; i < channelCount; ++i) {
        channels[i].base = complementBase(channels[i].base);
        std::reverse(channels[i].samples.begin(), channels[i].samples.end());
    }
}

int32_t CTraces::maxInRange(int32_t first, int32_t count) const
{
    int32_t best = maxValue / 64;
    int64_t from = std::max(first, 0);
    int64_t to = std::min<int64_t>(int64_t(first) + count, pointCount);
    for (int32_t c = 0; c < channelCount; ++c) {
        const auto& s = channels[c].samples;
        int64_t end = std::min<int64_t>(to, int64_t(s.size()));
        for (int64_t i = from; i < end; ++i)
            best = std::max(best, s[size_t(i)]);
    }
    return best == 0 ? 1 : best;
}

bool CTraces::signalText(const QString& prefix, QString& text) const
{
    text.clear();
    if (!hasSignal())
        return false;
    text = prefix;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        // A channel without a letter ends the text there, as a C string would.
        if (channels[i].base == 0)
            return true;
        text += QStringLiteral("%1:%2").arg(QChar(channels[i].base)).arg(uint32_t(signal[i]));
    }
    return true;
}

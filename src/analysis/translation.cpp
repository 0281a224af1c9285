#include "translation.h"

#include "genetic_code_list.h"
#include "formats/letters.h"
#include "formats/trace_record.h"

#include <algorithm>
#include <array>

namespace {
struct FrameRuns {
    std::array<int64_t, 3> current{};
    std::array<int64_t, 3> best{};

    void add(size_t frame, uint8_t aminoAcid)
    {
        if (aminoAcid == kStopLetter) {
            current[frame] = 0;
            return;
        }
        best[frame] = std::max(best[frame], ++current[frame]);
    }

    // The lowest-numbered frame with the longest run.
    int32_t bestFrame() const
    {
        return int32_t(std::max_element(best.begin(), best.end()) - best.begin());
    }
    int64_t longest() const { return best[size_t(bestFrame())]; }
};

int32_t firstIndex(BaseSpan bases, int32_t start, bool (*wanted)(uint8_t))
{
    for (int64_t i = std::max(start, 0); i < int64_t(bases.size()); ++i)
        if (wanted(upperBase(bases[size_t(i)])))
            return int32_t(i);
    return -1;
}
} // namespace

uint8_t translateCodonAt(const CGeneticCode& code, BaseSpan bases, int64_t i)
{
    return code.translate(bases[size_t(i)], bases[size_t(i + 1)], bases[size_t(i + 2)]);
}

int32_t longestOrf(const CGeneticCode& code, BaseSpan bases)
{
    const int64_t n = int64_t(bases.size());
    FrameRuns forward, reverse;
    for (int64_t i = 0; i + 2 < n; ++i) {
        forward.add(size_t(i % 3), translateCodonAt(code, bases, i));
        const uint8_t reverseAmino = code.translate(complementBase(bases[size_t(i + 2)]),
                                                    complementBase(bases[size_t(i + 1)]),
                                                    complementBase(bases[size_t(i)]));
        reverse.add(size_t((n - i) % 3), reverseAmino);
    }
    if (forward.longest() >= reverse.longest())
        return forward.bestFrame();
    return -1 - reverse.bestFrame();
}

int32_t longestOrf(const CGeneticCode& code, const CBaseCalls& calls)
{
    return longestOrf(code, BaseSpan(calls.bases));
}

int32_t nextN(BaseSpan bases, int32_t start)
{
    return firstIndex(bases, start, [](uint8_t c) { return c == 'N'; });
}

int32_t nextAmbiguous(BaseSpan bases, int32_t start)
{
    return firstIndex(bases, start, [](uint8_t c) {
        return c != 'A' && c != 'C' && c != 'G' && c != 'T' && c != 'U';
    });
}

OrfFrameChoice orfFrameChoice(int32_t longestOrfResult)
{
    if (longestOrfResult < 0)
        return {true, -1 - longestOrfResult};
    return {false, longestOrfResult};
}

OrfFrameChoice longestOrfChoice(const TraceRecord& record, const CGeneticCodeList& codes)
{
    return orfFrameChoice(longestOrf(codes.code(record.geneticCode), record.edited));
}

bool canChooseLongestOrf(const TraceRecord& record)
{
    return !record.isEmpty();
}

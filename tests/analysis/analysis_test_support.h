#pragma once
// Small helpers shared by the analysis tests.

#include "analysis/translation.h"
#include "formats/base_calls.h"
#include "formats/letters.h"

#include <string>
#include <string_view>
#include <vector>

inline BaseSpan basesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string reverseComplemented(std::string_view text)
{
    std::string out(text.rbegin(), text.rend());
    for (char& c : out)
        c = char(complementBase(uint8_t(c)));
    return out;
}

// Calls with peaks 10 samples apart, starting at sample 10.
inline CBaseCalls makeCalls(std::string_view letters, const std::vector<int>& quality)
{
    CBaseCalls calls;
    calls.resize(int32_t(letters.size()));
    for (size_t i = 0; i < letters.size(); ++i) {
        calls.bases[i] = uint8_t(letters[i]);
        calls.positions[i] = int32_t(10 * (i + 1));
        calls.quality[i] = uint8_t(i < quality.size() ? quality[i] : 0);
    }
    return calls;
}

// 27 bases whose first frame has no stop while the two others, and all
// three frames of the other strand, have one (TAA, or TTA read backwards).
inline constexpr std::string_view kOpenFrameUnit = "TTACTTACCGGTTATCTAAGCGGTAAC";

inline std::string openFrameIn(int frame, int repeats = 10)
{
    std::string s(size_t(frame), 'G');
    for (int i = 0; i < repeats; ++i)
        s += kOpenFrameUnit;
    return s;
}

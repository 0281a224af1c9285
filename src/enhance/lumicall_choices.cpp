/*
 * Holds the Lumicall choice tables as constant arrays and hands each one out as a span.
 * lookUpChoice walks a span in order and turns a setting's text into the code that the job block
 * carries.
 */
#include "lumicall_choices.h"

#include <array>

namespace {
constexpr std::array<LumicallChoice, 5> traceOutput {
    {{u"ab1", 1}, {u"ab1+kb", 3}, {u"ab1+scf", 2}, {u"ab1+np", 4}, {u"scf", 0}}};
constexpr std::array<LumicallChoice, 4> seqOutput {{{u"abi", 0}, {u"fasta", 2}, {u"fasta+qual", 4}, {u"no seq", 7}}};
constexpr std::array<LumicallChoice, 2> phdOutput {{{u"no phd", 1}, {u"phd", 0}}};
constexpr std::array<LumicallChoice, 5> basecaller {
    {{u"lumicall", 1}, {u"abi/kb", 0}, {u"lumicall/kb", 3}, {u"picketfence", 2}, {u"RelTrace", 4}}};
constexpr std::array<LumicallChoice, 3> signalStart {{{u"auto", 0}, {u"first", 1}, {u"second", 2}}};
} // namespace

std::span<const LumicallChoice> traceOutputChoices() { return traceOutput; }
std::span<const LumicallChoice> seqOutputChoices() { return seqOutput; }
std::span<const LumicallChoice> phdOutputChoices() { return phdOutput; }
std::span<const LumicallChoice> basecallerChoices() { return basecaller; }
std::span<const LumicallChoice> signalStartChoices() { return signalStart; }

// A text that matches no entry takes the first entry's code, so an unknown trace output text gives
// 1. Only an empty table gives 0.
int32_t lookUpChoice(const QString& text, std::span<const LumicallChoice> table)
{
    for (const LumicallChoice& choice : table)
        if (text == QString::fromUtf16(choice.text))
            return choice.code;
    return table.empty() ? 0 : table.front().code;
}


#pragma once
// The choice texts of the Lumicall settings and the codes the service
// expects for them in a job block.

#include <QString>
#include <cstdint>
#include <span>

struct LumicallChoice {
    const char16_t* text;
    int32_t code;
};

// In stored order: the first equal text wins, and the first entry stands in
// for a text that equals none.
std::span<const LumicallChoice> traceOutputChoices();
std::span<const LumicallChoice> seqOutputChoices();
std::span<const LumicallChoice> phdOutputChoices();
std::span<const LumicallChoice> basecallerChoices();
std::span<const LumicallChoice> signalStartChoices();

// Whole, case-sensitive comparison.
int32_t lookUpChoice(const QString& text, std::span<const LumicallChoice> table);

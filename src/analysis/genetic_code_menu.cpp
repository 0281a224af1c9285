#include "genetic_code_menu.h"

#include "genetic_code_list.h"
#include "formats/trace_record.h"

#include <algorithm>

int32_t geneticCodeCommand(int32_t codeIndex)
{
    if (codeIndex < 0 || codeIndex >= kGeneticCodeCommandCount)
        return -1;
    return kFirstGeneticCodeCommand + codeIndex;
}

int32_t geneticCodeOfCommand(int32_t commandId)
{
    const int32_t k = commandId - kFirstGeneticCodeCommand;
    return k >= 0 && k < kGeneticCodeCommandCount ? k : -1;
}

int32_t menuGeneticCodeCount(const CGeneticCodeList& codes)
{
    return std::min(codes.size(), kGeneticCodeCommandCount);
}

bool needsMoreGeneticCodesChooser(const CGeneticCodeList& codes)
{
    return codes.size() > kGeneticCodeCommandCount;
}

GeneticCodeCommandState geneticCodeCommandState(const TraceRecord& record, int32_t codeIndex)
{
    return {!record.isEmpty(), record.geneticCode == codeIndex};
}

bool chooseGeneticCode(TraceRecord& record, int32_t codeIndex, const CGeneticCodeList& codes)
{
    if (!codes.contains(codeIndex))
        return false;
    record.geneticCode = codeIndex;
    return true;
}

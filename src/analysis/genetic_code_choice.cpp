#include "genetic_code_choice.h"

#include "genetic_code_list.h"
#include "formats/trace_record.h"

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

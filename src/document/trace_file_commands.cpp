// Document commands that change the trims or the orientation through the
// analyses: quality trimming, vector trimming and the longest ORF.

#include "trace_file.h"

#include "edit_actions.h"
#include "range.h"

#include "analysis/genetic_code_list.h"
#include "analysis/quality_trim.h"
#include "analysis/translation.h"
#include "analysis/vector_library.h"
#include "analysis/vector_trim.h"
#include "analysis/settings_adapter.h"
#include "platform/settings.h"

#include <memory>

bool CTraceFile::CanTrimLowQuality() const
{
    return canTrimLowQuality(m_record);
}

void CTraceFile::TrimLowQuality()
{
    if (!CanTrimLowQuality())
        return;
    const std::optional<TrimState> trims = trimLowQuality(m_record, qualityTrimParamsFromSettings());
    if (!trims)
        return; // nothing moved: no undo step
    recordTrims();
    applyTrimState(m_record, *trims);
    markEdited();
    UpdateAllViews(nullptr);
}

bool CTraceFile::CanTrimVectorSequences() const
{
    return canTrimVectorSequences(m_record, applicationVectorSeqs());
}

void CTraceFile::TrimVectorSequences()
{
    TrimVectorSequences(applicationVectorSeqs());
}

void CTraceFile::TrimVectorSequences(const CVectorSeqs& library)
{
    if (!canTrimVectorSequences(m_record, library))
        return;
    const VectorTrimCommandResult result = trimVectorSequences(m_record, library, settings::vectorScore);
    if (result.recordUndo) {
        AddAction(std::make_unique<CTrimAction>(*this, result.previous.leftTrim, result.previous.rightTrim));
        markEdited();
    }
    UpdateAllViews(nullptr);
}

int32_t CTraceFile::ShowLongestOrf()
{
    if (!CanShowLongestOrf())
        return 0;
    const OrfFrameChoice choice = longestOrfChoice(m_record, applicationGeneticCodes());
    if (choice.reverseFirst)
        ReverseAndComplement();
    const int32_t frame = choice.frame + 1;
    sendHint(CRange::HintFrame, frame, 0, 0);
    return frame;
}

#include "edit_actions.h"

#include "range.h"
#include "trace_file.h"

#include <utility>

CSeqAction::CSeqAction(CBaseCalls& target, int64_t first, int64_t removedCount, int64_t insertedCount)
    : m_target(target),
      m_first(first),
      m_run(target.copyRun(first, removedCount)),
      m_runCount(m_run.size()),
      m_liveCount(insertedCount)
{
}

void CSeqAction::Apply(CRange& hint)
{
    CBaseCalls live = m_target.copyRun(m_first, m_liveCount);
    m_target.replaceRun(m_first, m_liveCount, m_run);
    m_run = std::move(live);
    hint = CRange(CRange::HintSelect, m_first, m_liveCount, m_runCount);
    std::swap(m_runCount, m_liveCount);
}

CPeakAction::CPeakAction(CTraceFile& document, int64_t index, int32_t position)
    : m_document(document), m_index(index), m_position(position)
{
}

void CPeakAction::Apply(CRange& hint)
{
    CBaseCalls& calls = m_document.m_record.edited;
    if (m_index >= 0 && m_index < calls.size())
        std::swap(m_position, calls.positions[size_t(m_index)]);
    hint = CRange(CRange::HintSelect, m_index, 1, 1);
}

CRevCompAction::CRevCompAction(CTraceFile& document) : m_document(document) {}

void CRevCompAction::Apply(CRange& hint)
{
    m_document.ReverseComplementRecord();
    const int64_t n = m_document.record().edited.size();
    hint = CRange(CRange::HintReversed, 0, n, n);
}

// The editing operations: each checks its guard, records its undo step from
// the state before the change, makes the change, marks the document
// modified and tells the views.

#include "trace_file.h"

#include "edit_actions.h"
#include "range.h"

#include <algorithm>
#include <memory>

void CTraceFile::InsertBase(int64_t index, uint8_t letter, int32_t position)
{
    CBaseCalls& calls = m_record.edited;
    if (index < 0 || index > calls.size())
        return;
    AddAction(std::make_unique<CSeqAction>(calls, index, 0, 1));
    calls.insertOne(index, 0, letter, 0, position);
    markEdited();
    sendHint(CRange::HintEdit, index, 0, 1);
}

void CTraceFile::ReplaceBase(int64_t index, uint8_t letter)
{
    CBaseCalls& calls = m_record.edited;
    if (index < 0 || index >= calls.size())
        return;
    AddAction(std::make_unique<CSeqAction>(calls, index, 1, 1));
    calls.insertOne(index, 1, letter, 0, calls.positions[size_t(index)]);
    markEdited();
    sendHint(CRange::HintEdit, index, 1, 1);
}

void CTraceFile::DeleteBases(int64_t first, int64_t count)
{
    CBaseCalls& calls = m_record.edited;
    if (first < 0 || count <= 0 || count > calls.size() - first)
        return;
    AddAction(std::make_unique<CSeqAction>(calls, first, count, 0));
    calls.deleteRange(first, count);
    markEdited();
    sendHint(CRange::HintEdit, first, count, 0);
}

void CTraceFile::CopyOriginalToEdited()
{
    if (!CanCopyOriginalToEdited())
        return;
    CBaseCalls& calls = m_record.edited;
    AddAction(std::make_unique<CSeqAction>(calls, 0, calls.size(), m_record.original.size()));
    calls = m_record.original;
    markEdited();
    UpdateAllViews(nullptr);
}

void CTraceFile::ReverseAndComplement()
{
    AddAction(std::make_unique<CRevCompAction>(*this));
    ReverseComplementRecord();
    markEdited();
    const int64_t n = m_record.edited.size();
    sendHint(CRange::HintReversed, 0, n, n);
}

void CTraceFile::recordTrims()
{
    AddAction(std::make_unique<CTrimAction>(*this, m_record.leftTrim, m_record.rightTrim));
}

void CTraceFile::SetLeftTrim(int32_t position)
{
    recordTrims();
    m_record.leftTrim = position;
    m_record.leftVector = -1;
    markEdited();
    UpdateAllViews(nullptr);
}

void CTraceFile::SetRightTrim(int32_t position)
{
    recordTrims();
    m_record.rightTrim = position;
    m_record.rightVector = -1;
    markEdited();
    UpdateAllViews(nullptr);
}

void CTraceFile::DeleteTrimmedBases()
{
    const int32_t points = m_record.traces.pointCount;
    const int32_t left = m_record.leftTrim;
    const int32_t right = m_record.rightTrim;
    if (left > 0 && left <= points)
        DeleteBases(0, m_record.edited.indexAtPosition(left));
    if (right >= 0 && right < points) {
        // On the calls as the left deletion left them: the trims are sample
        // positions, which deleting bases does not move.
        const CBaseCalls& calls = m_record.edited;
        const int32_t keep = calls.indexAtPosition(right);
        DeleteBases(keep, calls.size() - keep);
    }
}

void CTraceFile::BeginBaseMove(int64_t index)
{
    const CBaseCalls& calls = m_record.edited;
    if (index < 0 || index >= calls.size())
        return;
    dragStart = calls.positions[size_t(index)];
}

void CTraceFile::MoveBase(int64_t index, int64_t position)
{
    CBaseCalls& calls = m_record.edited;
    const int64_t n = calls.size();
    if (index < 0 || index >= n)
        return;
    // A peak stays strictly between its neighbours and inside the trace.
    if (index > 0)
        position = std::max<int64_t>(position, int64_t(calls.positions[size_t(index - 1)]) + 1);
    if (index < n - 1)
        position = std::min<int64_t>(position, int64_t(calls.positions[size_t(index + 1)]) - 1);
    if (position < 0 || position >= m_record.traces.pointCount)
        return;
    calls.positions[size_t(index)] = int32_t(position);
    UpdateRange(index - 1, index + 2, CRange::HintEdit);
}

void CTraceFile::MoveBaseByKeys(int64_t index, int64_t step)
{
    const CBaseCalls& calls = m_record.edited;
    if (index < 0 || index >= calls.size())
        return;
    // Any step beyond the trace's length lands outside it; bounding it keeps the sum from wrapping.
    step = std::clamp<int64_t>(step, -(int64_t(1) << 32), int64_t(1) << 32);
    MoveBase(index, int64_t(calls.positions[size_t(index)]) + step);
}

void CTraceFile::RecordBaseMove(int64_t index)
{
    const CBaseCalls& calls = m_record.edited;
    if (index < 0 || index >= calls.size() || calls.positions[size_t(index)] == dragStart)
        return;
    AddAction(std::make_unique<CPeakAction>(*this, index, dragStart));
    markEdited();
}

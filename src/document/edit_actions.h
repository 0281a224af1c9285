#pragma once
// The undo steps of the editing operations on base calls, peaks and the
// trace's orientation. Each Apply exchanges the recorded state with the
// document's, so one call undoes and the next redoes.

#include "action.h"

#include "formats/base_calls.h"

#include <cstdint>

class CTraceFile;

// A run of entries of the edited calls replaced by another: made before the
// edit, from the removedCount entries at first that insertedCount new
// entries are about to replace.
class CSeqAction : public CAction {
public:
    CSeqAction(CBaseCalls& target, int64_t first, int64_t removedCount, int64_t insertedCount);
    void Apply(CRange& hint) override;

private:
    CBaseCalls& m_target;
    int64_t m_first;
    CBaseCalls m_run;     // the entries to put back
    int64_t m_runCount;   // entries in m_run
    int64_t m_liveCount;  // entries at m_first standing in place of m_run
};

// One base's peak position.
class CPeakAction : public CAction {
public:
    CPeakAction(CTraceFile& document, int64_t index, int32_t position);
    void Apply(CRange& hint) override;

private:
    CTraceFile& m_document;
    int64_t m_index;
    int32_t m_position;
};

// Reverse-complementing is its own inverse: nothing needs recording.
class CRevCompAction : public CAction {
public:
    explicit CRevCompAction(CTraceFile& document);
    void Apply(CRange& hint) override;

private:
    CTraceFile& m_document;
};

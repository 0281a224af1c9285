#pragma once
// The document: one chromatogram file with its trace record, its edit
// history and its save state.
//
// Every change to the base calls, peak positions, trims or orientation goes
// through an editing operation below, which records one undo step, marks
// the document modified and tells the views what changed. Operations called
// outside their guards do nothing and record nothing.

#include "undoable_doc.h"

#include "formats/trace_record.h"
#include "platform/command_target.h"

#include <QString>
#include <cstdint>

class CVectorSeqs;

class CTraceFile : public CUndoableDoc, public CCmdTarget {
public:
    class CTrimAction;

    CTraceFile();
    ~CTraceFile() override;

    const TraceRecord& record() const { return m_record; }
    // For changes the history does not record (the information dialog, a
    // replaced trace); the caller marks the document and updates the views.
    TraceRecord& mutableRecord() { return m_record; }

    // Peak position of the base being moved, remembered when the move began.
    int32_t dragStart = 0;
    // The trace is the result of a remote enhancement; never stored in files.
    bool enhanced = false;

    // --- The document as a whole ---

    // Back to an empty document; the history is cleared too.
    virtual void DeleteContents();
    // Reads a trace file. On failure the document is left empty and marked
    // modified (the previous document is gone), the message has been shown,
    // and the result is false. The caller sets the path on success.
    virtual bool OnOpenDocument(const QString& path);
    // OnOpenDocument, then the path; a failed open leaves a new, untitled
    // document behind.
    bool OpenFile(const QString& path);
    // An empty, untitled, unmodified document.
    void OnNewDocument();

    // Writes the trace. With a path: a plain Save in the format of saveType,
    // through a temporary file in the same folder that then replaces the
    // target, or Save As when the target may not be written. Without (empty
    // path): Save As, asking for a name and a type. When replace is set the
    // document takes the new name. Returns false when the user cancelled.
    // Raises CFileException when writing fails; the target is untouched then.
    virtual bool DoSave(const QString& path, bool replace = true);
    // The Save and Save As commands: DoSave with the file error, if any,
    // reported to the user. True when a file was written.
    bool OnFileSave();
    bool OnFileSaveAs();
    // Before the document is closed or replaced: asks whether to save its
    // changes. True when it may go (unmodified, saved, or the user said
    // No); false when the user cancelled or the save failed.
    bool SaveModified();

    // Tells the views that bases first ... end-1 changed (both counts alike).
    void UpdateRange(int64_t first, int64_t end, uint8_t kind);
    bool IsEmpty() const { return m_record.isEmpty(); }
    // Mirrors calls, curves and trims; not undoable by itself.
    void ReverseComplementRecord() { m_record.reverseComplement(); }
    // The fixed trims of the settings "Export Trim 5" and "Export Length" at
    // ends that have no trim yet; not an undo step.
    void ApplyFixedTrims();
    // The trims a newly opened (or enhanced) document gets: vector, quality
    // and fixed trims as the settings ask; not undo steps.
    void ApplyOpeningTrims();

    // --- Editing operations, each one undo step ---

    void InsertBase(int64_t index, uint8_t letter, int32_t position);
    void ReplaceBase(int64_t index, uint8_t letter);
    void DeleteBases(int64_t first, int64_t count);
    void CopyOriginalToEdited();
    bool CanCopyOriginalToEdited() const { return !m_record.abif.empty(); }
    void ReverseAndComplement();
    // A position of -1 clears the trim.
    void SetLeftTrim(int32_t position);
    void SetRightTrim(int32_t position);
    // Deletes the bases of each trimmed end: one undo step per end that
    // loses bases. The trims themselves stay where they are.
    void DeleteTrimmedBases();
    bool CanDeleteTrimmedBases() const { return m_record.leftTrim >= 0 || m_record.rightTrim >= 0; }

    // Moving a base's peak (a drag or the arrow keys): Begin, any number of
    // moves, then Record, which makes the whole move one undo step.
    void BeginBaseMove(int64_t index);
    void MoveBase(int64_t index, int64_t position);
    void MoveBaseByKeys(int64_t index, int64_t step);
    void RecordBaseMove(int64_t index);

    // --- Document commands that edit ---

    // "Trim Low Quality": both trims from the quality scans of the settings
    // "Export Window" and "Export Min Q"; an undo step only when a trim moved.
    void TrimLowQuality();
    bool CanTrimLowQuality() const;
    // "Trim Vector Sequences": trims from the library at "Vector Score".
    void TrimVectorSequences(const CVectorSeqs& library);
    void TrimVectorSequences();
    bool CanTrimVectorSequences() const;
    // "Longest ORF": shows the frame of the longest open reading frame,
    // reverse-complementing first (one undo step) when it lies on the other
    // strand. Returns the frame shown, 1 ... 3.
    int32_t ShowLongestOrf();
    bool CanShowLongestOrf() const { return !IsEmpty(); }

    // --- Commands of the menus that the document handles ---

    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override;

private:
    friend class CPeakAction;

    void OnClose();
    void OnSave();
    void OnSaveAs();
    void OnUpdateSave(CCmdUI& ui);
    void OnCopyPlainText();
    void OnCopyFasta();
    void OnCopyFastq();
    void OnCopyTranslation(int id);
    void OnCopyOriginal();
    void OnUpdateCopyOriginal(CCmdUI& ui);
    void OnReverseComplement();
    void OnUpdateReverseComplement(CCmdUI& ui);
    void OnTrimVector();
    void OnUpdateTrimVector(CCmdUI& ui);
    void OnTrimQuality();
    void OnUpdateTrimQuality(CCmdUI& ui);
    void OnLongestOrf();
    void OnContinuousEdit();
    void OnUpdateContinuousEdit(CCmdUI& ui);
    void OnUndo();
    void OnRedo();
    void OnUpdateUndo(CCmdUI& ui);
    void OnUpdateRedo(CCmdUI& ui);
    void OnUpdateNotEmpty(CCmdUI& ui);
    void OnGeneticCode(int id);
    void OnUpdateGeneticCode(CCmdUI& ui);

    void recordTrims();
    void markEdited() { SetModifiedFlag(true); }
    void sendHint(uint8_t kind, int64_t start, int64_t oldCount, int64_t newCount);
    QString writeTrace(const QString& target, int32_t type, bool keepTemporaryOnFailedReplace);

    TraceRecord m_record;
};

// Records both trims of the document; applying it exchanges them with the
// document's. The vector marks are neither recorded nor restored.
class CTraceFile::CTrimAction : public CAction {
public:
    CTrimAction(CTraceFile& document, int32_t leftTrim, int32_t rightTrim);
    void Apply(CRange& hint) override;

private:
    CTraceFile& m_document;
    int32_t m_leftTrim;
    int32_t m_rightTrim;
};

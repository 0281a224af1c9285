// The menu commands the view handles, with their enabling: they act on this
// window's selection and display modes, ahead of the document's commands.
#include "trace_view.h"

#include "analysis/genetic_code_list.h"
#include "analysis/translation.h"
#include "chromatogram_picture.h"
#include "copy_chromatogram_dlg.h"
#include "document/trace_file.h"
#include "edit_rules.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/qt_ui_services.h"
#include "platform/ui_services.h"
#include "seq_find_dlg.h"

bool CTraceView::OnCmdMsg(int id, CommandCode code, CCmdUI* ui)
{
    static const CommandMap<CTraceView> map = CommandMap<CTraceView>()
        .on(ID_EDIT_NEXT_N, &CTraceView::OnNextN, &CTraceView::OnUpdateWithData)
        .on(ID_EDIT_NEXT_REDUNDANT, &CTraceView::OnNextRedundant, &CTraceView::OnUpdateWithData)
        .on(ID_EDIT_FIND, &CTraceView::OnFind, &CTraceView::OnUpdateWithData)
        .on(ID_EDIT_COPY_CHROMATOGRAM, &CTraceView::OnCopyChromatogram, &CTraceView::OnUpdateWithData)
        .on(ID_EDIT_SET_LEFT_TRIM, &CTraceView::OnSetLeftTrim, &CTraceView::OnUpdateSetLeftTrim)
        .on(ID_EDIT_SET_RIGHT_TRIM, &CTraceView::OnSetRightTrim, &CTraceView::OnUpdateSetRightTrim)
        .on(ID_EDIT_DELETE_UPSTREAM, &CTraceView::OnDeleteUpstream, &CTraceView::OnUpdateBaseSelected)
        .on(ID_EDIT_DELETE_DOWNSTREAM, &CTraceView::OnDeleteDownstream, &CTraceView::OnUpdateBaseSelected)
        .on(ID_EDIT_DELETE_TRIMMED, &CTraceView::OnDeleteTrimmed, &CTraceView::OnUpdateDeleteTrimmed)
        .on(ID_OPTIONS_AUTO_Y_ZOOM, &CTraceView::OnAutoYZoom, &CTraceView::OnUpdateAutoYZoom)
        .onRange(ID_TRANSLATION_NONE, ID_TRANSLATION_FRAME3, &CTraceView::OnTranslation,
                 &CTraceView::OnUpdateTranslation)
        .on(ID_OPTIONS_SHOW_ORIGINAL, &CTraceView::OnShowOriginal, &CTraceView::OnUpdateShowOriginal)
        .on(ID_OPTIONS_SHOW_QUALITY, &CTraceView::OnShowQuality, &CTraceView::OnUpdateShowQuality)
        .on(ID_OPTIONS_RAW_DATA, &CTraceView::OnRawData, &CTraceView::OnUpdateRawData)
        // The document's update handlers decide the enabling.
        .on(ID_FILE_PRINT, &CTraceView::OnFilePrint)
        .on(ID_FILE_PRINT_PREVIEW, &CTraceView::OnFilePrintPreview)
        .on(ID_FILE_PRINT_DIRECT, &CTraceView::OnFilePrintDirect)
        .on(ID_EDIT_UNDO, &CTraceView::OnUndo)
        .on(ID_EDIT_REDO, &CTraceView::OnRedo);
    return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
}

void CTraceView::OnUpdateWithData(CCmdUI& ui)
{
    ui.Enable(!isEmpty());
}

// Searches on from the selection, the caret or the start.
void CTraceView::findNext(int32_t (*search)(std::span<const uint8_t>, int32_t))
{
    if (isEmpty())
        return;
    const CBaseCalls& calls = record().edited;
    const int64_t start = findStart(false);
    showFound(start >= 0 && start < calls.size() ? search(calls.bases, int32_t(start)) : -1);
}

// Where a search on starts: beside the selected base, at (or before) the
// caret's base, else at the first base.
int64_t CTraceView::findStart(bool backward) const
{
    if (m_state.selectedBase >= 0)
        return m_state.selectedBase + (backward ? -1 : 1);
    if (m_state.caretSample >= 0)
        return record().edited.indexAtPosition(m_state.caretSample) - (backward ? 1 : 0);
    return 0;
}

void CTraceView::showFound(int32_t found)
{
    if (found < 0) {
        uiServices().beep(); // the warning beep
        uiServices().beep(); // and the simple one
        return;
    }
    select(found);
    revealSelection(false);
}

// Past either end of the sequence from the selection nothing is searched
// and nothing sounds.
void CTraceView::findSequence(const SearchRequest& request, bool fromStart)
{
    const int64_t start = fromStart ? 0 : findStart(request.backward);
    const bool pastEnd = start < 0 || start >= record().edited.size();
    if (!fromStart && m_state.selectedBase >= 0 && pastEnd)
        return;
    showFound(::findSequence(record(), request, int32_t(start), applicationGeneticCodes()));
}

void CTraceView::OnFind()
{
    CSeqFindDlg::openOrActivate();
}

// A picture that cannot be made (nothing visible, or too large) leaves
// the clipboard as it was.
void CTraceView::OnCopyChromatogram()
{
    CExportCgDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    syncClientSize();
    copyImageToClipboard(chromatogramPicture(record(), m_state, look(), dialog.options()));
}

void CTraceView::OnNextN()
{
    findNext(&nextN);
}

void CTraceView::OnNextRedundant()
{
    findNext(&nextAmbiguous);
}

void CTraceView::OnSetLeftTrim()
{
    document()->SetLeftTrim(leftTrimFromSelection(record().edited, m_state, charWidth()));
}

void CTraceView::OnSetRightTrim()
{
    document()->SetRightTrim(rightTrimFromSelection(record().edited, m_state, charWidth()));
}

// With a base or caret the command sets the trim there; without, it clears
// a trim that is set.
void CTraceView::OnUpdateSetLeftTrim(CCmdUI& ui)
{
    const bool pointed = m_state.selectedBase >= 0 || m_state.caretSample >= 0;
    ui.SetText(pointed ? QStringLiteral("Set &Left Trim\tAlt-L") : QStringLiteral("Clear &Left Trim\tAlt-L"));
    ui.Enable(pointed || record().leftTrim >= 0);
}

void CTraceView::OnUpdateSetRightTrim(CCmdUI& ui)
{
    const bool pointed = m_state.selectedBase >= 0 || m_state.caretSample >= 0;
    ui.SetText(pointed ? QStringLiteral("Set &Right Trim\tAlt-R") : QStringLiteral("Clear &Right Trim\tAlt-R"));
    ui.Enable(pointed || record().rightTrim >= 0);
}

void CTraceView::OnDeleteUpstream()
{
    const int64_t base = m_state.selectedBase;
    if (base <= 0)
        return;
    document()->DeleteBases(0, base);
    select(0);
    updateStatus();
}

void CTraceView::OnDeleteDownstream()
{
    const int64_t base = m_state.selectedBase;
    const int64_t count = record().edited.size();
    if (base < 0 || base >= count - 1)
        return;
    document()->DeleteBases(base + 1, count - base - 1);
}

void CTraceView::OnUpdateBaseSelected(CCmdUI& ui)
{
    ui.Enable(m_state.selectedBase >= 0);
}

// The selection keeps its base when the bases before the left trim go.
void CTraceView::OnDeleteTrimmed()
{
    const TraceRecord& doc = record();
    const int64_t k = doc.leftTrim >= 0 ? doc.edited.indexAtPosition(doc.leftTrim) : 0;
    if (k > 0 && m_state.selectedBase >= 0)
        m_state.selectedBase = m_state.selectedBase >= k ? m_state.selectedBase - k : -1;
    document()->DeleteTrimmedBases();
    updateStatus();
}

void CTraceView::OnUpdateDeleteTrimmed(CCmdUI& ui)
{
    const CTraceFile* doc = document();
    ui.Enable(doc && doc->CanDeleteTrimmedBases());
}

// This window only; the setting keeps what new windows start with.
void CTraceView::OnAutoYZoom()
{
    m_state.autoYZoom = !m_state.autoYZoom;
    applyAutoYZoom();
    if (CTraceFile* doc = document())
        doc->UpdateAllViews(nullptr);
}

void CTraceView::OnUpdateAutoYZoom(CCmdUI& ui)
{
    ui.Enable(!isEmpty());
    ui.SetCheck(m_state.autoYZoom);
}

// The commands run None, One Line, Three Lines, Frame 1 ... 3 in the order
// of the modes.
void CTraceView::OnTranslation(int id)
{
    m_state.translationMode = TranslationMode(id - ID_TRANSLATION_NONE);
    repaintAll();
}

void CTraceView::OnUpdateTranslation(CCmdUI& ui)
{
    ui.Enable(!isEmpty());
    ui.SetCheck(m_state.translationMode == TranslationMode(ui.id() - ID_TRANSLATION_NONE));
}

void CTraceView::OnShowOriginal()
{
    m_state.showOriginal = !m_state.showOriginal && !record().original.empty();
    repaintAll();
}

void CTraceView::OnUpdateShowOriginal(CCmdUI& ui)
{
    ui.Enable(!record().original.empty());
    ui.SetCheck(m_state.showOriginal);
}

// A setting of every window.
void CTraceView::OnShowQuality()
{
    settings::confidenceValues = !settings::confidenceValues;
    RefreshAllViews();
}

void CTraceView::OnUpdateShowQuality(CCmdUI& ui)
{
    ui.Enable(record().hasQuality);
    ui.SetCheck(settings::confidenceValues);
}

void CTraceView::OnRawData()
{
    if (m_state.rawMode || record().rawTraces.channelCount == 0) {
        m_state.rawMode = false;
    } else {
        endBaseMove();
        m_state.rawMode = true;
        select(-1);
        updateStatus();
    }
    updateScrollRange();
    repaintAll();
}

// Files whose analysed data is not the usual set show the raw data marked.
void CTraceView::OnUpdateRawData(CCmdUI& ui)
{
    ui.Enable(record().rawTraces.channelCount > 0);
    ui.SetCheck(m_state.rawMode || record().abif.dataBase != 9);
}

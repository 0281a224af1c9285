// The menu commands the document itself handles, with their enabling.

#include "trace_file.h"

#include "clipboard_copies.h"

#include "analysis/genetic_code_choice.h"
#include "analysis/genetic_code_list.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

bool CTraceFile::OnCmdMsg(int id, CommandCode code, CCmdUI* ui)
{
    static const CommandMap<CTraceFile> map = CommandMap<CTraceFile>()
        .on(ID_FILE_CLOSE, &CTraceFile::OnClose, &CTraceFile::OnUpdateNotEmpty)
        .on(ID_FILE_SAVE, &CTraceFile::OnSave, &CTraceFile::OnUpdateSave)
        .on(ID_FILE_SAVE_AS, &CTraceFile::OnSaveAs, &CTraceFile::OnUpdateNotEmpty)
        .on(ID_EDIT_COPY, &CTraceFile::OnCopyPlainText, &CTraceFile::OnUpdateNotEmpty)
        .on(ID_EDIT_COPY_FASTA, &CTraceFile::OnCopyFasta, &CTraceFile::OnUpdateNotEmpty)
        .on(ID_EDIT_COPY_FASTQ, &CTraceFile::OnCopyFastq, &CTraceFile::OnUpdateNotEmpty)
        .onRange(ID_EDIT_COPY_TRANSLATION_FRAME1, ID_EDIT_COPY_TRANSLATION_FRAME3, &CTraceFile::OnCopyTranslation,
                 &CTraceFile::OnUpdateNotEmpty)
        .on(ID_EDIT_COPY_ORIGINAL_TO_EDITED, &CTraceFile::OnCopyOriginal, &CTraceFile::OnUpdateCopyOriginal)
        .on(ID_EDIT_REVERSE_COMPLEMENT, &CTraceFile::OnReverseComplement,
            &CTraceFile::OnUpdateReverseComplement)
        .on(ID_EDIT_TRIM_VECTOR, &CTraceFile::OnTrimVector, &CTraceFile::OnUpdateTrimVector)
        .on(ID_EDIT_TRIM_LOW_QUALITY, &CTraceFile::OnTrimQuality, &CTraceFile::OnUpdateTrimQuality)
        .on(ID_TRANSLATION_LONGEST_ORF, &CTraceFile::OnLongestOrf, &CTraceFile::OnUpdateNotEmpty)
        .on(ID_OPTIONS_CONTINUOUS_EDIT, &CTraceFile::OnContinuousEdit, &CTraceFile::OnUpdateContinuousEdit)
        .on(ID_EDIT_UNDO, &CTraceFile::OnUndo, &CTraceFile::OnUpdateUndo)
        .on(ID_EDIT_REDO, &CTraceFile::OnRedo, &CTraceFile::OnUpdateRedo)
        .onRange(ID_GENETIC_CODE_FIRST, ID_GENETIC_CODE_LAST, &CTraceFile::OnGeneticCode,
                 &CTraceFile::OnUpdateGeneticCode);
    return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
}

bool CTraceFile::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = GetPathName().isEmpty() ? GetTitle() : GetPathName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const MessageAnswer answer = uiServices().messageBox(QStringLiteral("Save changes to %1?").arg(name),
                                                         MessageIcon::warning, MessageButtons::yesNoCancel);
    if (answer == MessageAnswer::cancel)
        return false;
    return answer == MessageAnswer::no || OnFileSave();
}

// The window stays, with an empty document in it.
void CTraceFile::OnClose()
{
    if (IsEmpty() || !SaveModified())
        return;
    OnNewDocument();
    for (CView* view : std::vector<CView*>(GetViews()))
        view->OnInitialUpdate();
}

void CTraceFile::OnSave()
{
    OnFileSave();
}

void CTraceFile::OnSaveAs()
{
    OnFileSaveAs();
}

void CTraceFile::OnUpdateSave(CCmdUI& ui)
{
    ui.Enable(!IsEmpty() && IsModified());
}

namespace {
// The copies are plain 8-bit text; the name in the headers is UTF-8.
void putOnClipboard(const QByteArray& text)
{
    uiServices().setClipboardText(QString::fromUtf8(text));
}
} // namespace

void CTraceFile::OnCopyPlainText()
{
    putOnClipboard(plainTextCopy(m_record));
}

void CTraceFile::OnCopyFasta()
{
    putOnClipboard(fastaCopy(m_record));
}

void CTraceFile::OnCopyFastq()
{
    putOnClipboard(fastqCopy(m_record));
}

void CTraceFile::OnCopyTranslation(int id)
{
    const int32_t frame = id - ID_EDIT_COPY_TRANSLATION_FRAME1 + 1;
    putOnClipboard(translationCopy(m_record, applicationGeneticCodes().code(m_record.geneticCode), frame));
}

void CTraceFile::OnCopyOriginal()
{
    CopyOriginalToEdited();
}

void CTraceFile::OnUpdateCopyOriginal(CCmdUI& ui)
{
    ui.Enable(CanCopyOriginalToEdited());
}

void CTraceFile::OnReverseComplement()
{
    ReverseAndComplement();
}

void CTraceFile::OnUpdateReverseComplement(CCmdUI& ui)
{
    ui.Enable(!IsEmpty());
    ui.SetCheck(m_record.reversed);
}

void CTraceFile::OnTrimVector()
{
    TrimVectorSequences();
}

void CTraceFile::OnUpdateTrimVector(CCmdUI& ui)
{
    ui.Enable(CanTrimVectorSequences());
}

void CTraceFile::OnTrimQuality()
{
    TrimLowQuality();
}

void CTraceFile::OnUpdateTrimQuality(CCmdUI& ui)
{
    ui.Enable(CanTrimLowQuality());
}

void CTraceFile::OnLongestOrf()
{
    ShowLongestOrf();
}

void CTraceFile::OnContinuousEdit()
{
    settings::continuousEdit = !settings::continuousEdit;
}

void CTraceFile::OnUpdateContinuousEdit(CCmdUI& ui)
{
    ui.Enable(!IsEmpty());
    ui.SetCheck(settings::continuousEdit);
}

void CTraceFile::OnUndo()
{
    if (CanUndo())
        Undo();
}

void CTraceFile::OnRedo()
{
    if (CanRedo())
        Redo();
}

void CTraceFile::OnUpdateUndo(CCmdUI& ui)
{
    ui.Enable(CanUndo());
}

void CTraceFile::OnUpdateRedo(CCmdUI& ui)
{
    ui.Enable(CanRedo());
}

void CTraceFile::OnUpdateNotEmpty(CCmdUI& ui)
{
    ui.Enable(!IsEmpty());
}

// Choosing a code changes what the translations read, not the trace: no
// undo step, the document stays as modified as it was, and every view is
// redrawn.
void CTraceFile::OnGeneticCode(int id)
{
    if (chooseGeneticCode(m_record, geneticCodeOfCommand(id), applicationGeneticCodes()))
        UpdateAllViews(nullptr);
}

void CTraceFile::OnUpdateGeneticCode(CCmdUI& ui)
{
    const GeneticCodeCommandState state = geneticCodeCommandState(m_record, geneticCodeOfCommand(ui.id()));
    ui.Enable(state.enabled);
    ui.SetCheck(state.checked);
}

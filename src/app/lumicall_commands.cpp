// The Lumicall commands of the main window and the application: the
// enhancement of the open document, the batch, the two settings dialogs
// (both work on the settings the program keeps and saves at exit) and the
// Lumicall help page.

#include "help.h"
#include "main_frame.h"
#include "status_panes.h"
#include "tracora_app.h"

#include "document/range.h"
#include "document/trace_file.h"
#include "enhance/lumicall_adv_opt_dlg.h"
#include "enhance/lumicall_batch_command.h"
#include "enhance/lumicall_opt_dlg.h"
#include "enhance/lumicall_single_command.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString lumicallHelpPage = QStringLiteral("lumicall.html");

// The window's document as the enhancement command sees it.
class FrameDocument : public LumicallDocument {
public:
    explicit FrameDocument(CMainFrame& frame) : m_frame(frame), m_document(frame.document()) {}

    bool holdsAbifImage() const override { return !m_document.record().abif.empty(); }
    QString path() const override { return m_document.GetPathName(); }
    QString sampleName() const override { return m_document.record().sampleName; }
    bool enhanced() const override { return m_document.enhanced; }
    void setEnhanced(bool enhanced) override { m_document.enhanced = enhanced; }
    bool hasEdits() const override { return m_document.IsModified() || m_document.CanUndo() || m_document.CanRedo(); }
    bool saveModified() override { return m_document.SaveModified(); }
    void showStatus(const QString& text) override
    {
        if (CStatusPanes* panes = m_frame.statusPanes())
            panes->setPaneText(0, text);
    }

    void reload(const QString& enhancedTrace) override
    {
        // The reader starts from a cleared record: no trims, no vector marks.
        if (m_document.OnOpenDocument(enhancedTrace))
            m_document.ApplyOpeningTrims();
        // The enhanced trace cannot be undone, and it is not yet saved.
        m_document.SetModifiedFlag(true);
        m_document.ClearHistory(1);
        const CRange hint(CRange::HintRefresh, 0, 0, 0);
        m_document.UpdateAllViews(nullptr, &hint);
    }

private:
    CMainFrame& m_frame;
    CTraceFile& m_document;
};

} // namespace

void CMainFrame::OnEnhanceLumicall()
{
    FrameDocument document(*this);
    runLumicallSingleCommand(this, document);
}

void CMainFrame::OnUpdateEnhanceLumicall(CCmdUI& ui)
{
    ui.Enable(!m_document->record().abif.empty());
}

void CTracoraApp::OnLumicallSettings()
{
    runLumicallOptDlg(CMainFrame::current());
}

void CTracoraApp::OnLumicallAdvanced()
{
    runLumicallAdvOptDlg(CMainFrame::current());
}

void CTracoraApp::OnBatchLumicall()
{
    const QStringList& recent = m_recentFiles.files();
    runLumicallBatchCommand(CMainFrame::current(), recent.isEmpty() ? QString() : recent.first());
}

// The page lies beside the program's own help pages; without a browser
// nothing is shown.
void CTracoraApp::OnLumicallHelp()
{
    const QString index = helpIndexPath(QCoreApplication::applicationDirPath());
    if (index.isEmpty())
        return;
    const QString page = QFileInfo(index).absolutePath() + QLatin1Char('/') + lumicallHelpPage;
    if (QFileInfo(page).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

// The file information dialog offscreen: the boxes each kind of file gets,
// the Information command with its enabling, and what OK and Cancel do to
// the document.

#include "app/main_frame.h"
#include "app/trace_info_dlg.h"
#include "app/tracora_app.h"

#include "analysis/genetic_code_list.h"
#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Each test opens copies of shared traces in their own main frames under a fresh CTracoraApp.
// Genetic codes are loaded before the app is built. The scripted UI services answer any message
// boxes.
class TraceInfoDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        setApplicationGeneticCodes(loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)}));
        app = std::make_unique<CTracoraApp>();
    }
    void TearDown() override
    {
        // Loops over a copy of the window list because deleting frames may change it; frames are
        // deleted before the app is reset.
        for (CMainFrame* frame : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete frame;
        app.reset();
    }
    CMainFrame* openCopy(const QString& shared)
    {
        // Works on a copy in the temp dir, so changes never reach the shared trace.
        const QString target = copySharedTrace(shared, dir.filePath(shared));
        return app->OpenDocumentWindow(target, false, true, nullptr);
    }
    // Runs the Information command; answer acts on the dialog once it shows.
    static void runInformation(CMainFrame& frame, const std::function<void(CTraceInfoDlg&)>& answer)
    {
        bool answered = false;
        // Fires inside the modal loop that the command starts; a failed ASSERT leaves only the
        // lambda, and answered then reports that no dialog was found.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CTraceInfoDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        // Returns only after the dialog closes, so every answer must accept or reject it.
        frame.commands().run(ID_FILE_INFORMATION);
        EXPECT_TRUE(answered) << "the dialog did not open";
    }

    QTemporaryDir dir;
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    std::unique_ptr<CTracoraApp> app;
};

TEST_F(TraceInfoDialog, ScfFilesGetTheOtherInformationBoxAndOthersTheDyeSet)
{
    const struct {
        const char* file;
        bool scf;
    } cases[] = {{"3730.ab1", false}, {"310_v3.scf", true}, {"3730_ztr1.ztr", false}};
    for (const auto& c : cases) {
        CMainFrame* frame = openCopy(QString::fromLatin1(c.file));
        ASSERT_NE(frame, nullptr) << c.file;
        // SCF files get an otherInformation text box and no dyeSet edit; other formats get the
        // reverse. Sample and file show the document's values.
        runInformation(*frame, [&](CTraceInfoDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("File Information"));
            EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("otherInformation")) != nullptr, c.scf) << c.file;
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("dyeSet")) != nullptr, !c.scf) << c.file;
            EXPECT_EQ(dialog.sample(), frame->document().record().sampleName);
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("file"))->text(), frame->document().GetPathName());
            dialog.reject();
        });
    }
}

TEST_F(TraceInfoDialog, OtherInformationShowsTheRemainingCommentLines)
{
    CMainFrame* frame = openCopy(QStringLiteral("310_v3.scf"));
    ASSERT_NE(frame, nullptr);
    runInformation(*frame, [](CTraceInfoDlg& dialog) {
        const QString other = dialog.findChild<QPlainTextEdit*>(QStringLiteral("otherInformation"))->toPlainText();
        // The SCF comment lines are expected in order from the DATE line, with the MACH= line left
        // out.
        EXPECT_TRUE(other.startsWith(QStringLiteral("DATE=Thu 19 Feb")));
        EXPECT_TRUE(other.contains(QStringLiteral("\nDATN=310.ab1")));
        EXPECT_FALSE(other.contains(QStringLiteral("MACH=")));
        dialog.reject();
    });
}

TEST_F(TraceInfoDialog, InformationIsEnabledOnlyWithATrace)
{
    CMainFrame* frame = openCopy(QStringLiteral("3730.ab1"));
    ASSERT_NE(frame, nullptr);
    QAction* information = frame->menu().actions.at(ID_FILE_INFORMATION);
    // updateAll refreshes enabling; after Close the frame remains but has no trace, so Information
    // is expected to be off.
    frame->commands().updateAll();
    EXPECT_TRUE(information->isEnabled());
    frame->commands().run(ID_FILE_CLOSE);
    frame->commands().updateAll();
    EXPECT_FALSE(information->isEnabled());
}

TEST_F(TraceInfoDialog, ChangingOnlyTheCommentMarksTheDocumentEvenAfterUndo)
{
    CMainFrame* frame = openCopy(QStringLiteral("3730.ab1"));
    ASSERT_NE(frame, nullptr);
    CTraceFile& doc = frame->document();
    const QString sample = doc.record().sampleName;
    // Picks 'C' when the first base is 'A', else 'A', so the base always changes and leaves one
    // undo step.
    doc.ReplaceBase(0, doc.record().edited.bases[0] == 'A' ? 'C' : 'A');
    runInformation(*frame, [](CTraceInfoDlg& dialog) {
        dialog.commentEdit()->setPlainText(QStringLiteral("checked twice"));
        dialog.accept();
    });
    EXPECT_EQ(doc.record().comment, QStringLiteral("checked twice"));
    EXPECT_EQ(doc.record().sampleName, sample);
    // Undo reverts only the base change and leaves nothing to undo, but the accepted comment is
    // not on the undo stack, so the document stays modified.
    frame->commands().run(ID_EDIT_UNDO);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified()) << "the comment change is not undone";
}

TEST_F(TraceInfoDialog, CancelAndUnchangedOkLeaveTheDocumentUnmodified)
{
    CMainFrame* frame = openCopy(QStringLiteral("310_v3.scf"));
    ASSERT_NE(frame, nullptr);
    CTraceFile& doc = frame->document();
    const QString comment = doc.record().comment;
    runInformation(*frame, [](CTraceInfoDlg& dialog) {
        dialog.sampleEdit()->setText(QStringLiteral("renamed"));
        // Rejecting discards the typed sample name; an OK with nothing changed must not mark the
        // document or alter its comment.
        dialog.reject();
    });
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(doc.record().sampleName, QStringLiteral("renamed"));
    runInformation(*frame, [](CTraceInfoDlg& dialog) { dialog.accept(); });
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.record().comment, comment);
}

TEST(TraceInfoDlgComment, AnUntouchedCommentKeepsItsLineEnds)
{
    TraceInfoTexts texts;
    texts.comment = QStringLiteral("first\r\nsecond\r\n");
    CTraceInfoDlg dialog(texts);
    // While untouched, the comment comes back with its original "\r\n" line ends; once edited, the
    // edit's "\n" text is returned.
    EXPECT_EQ(dialog.comment(), texts.comment);
    dialog.commentEdit()->setPlainText(QStringLiteral("first\nthird\n"));
    EXPECT_EQ(dialog.comment(), QStringLiteral("first\nthird\n"));
}
} // namespace

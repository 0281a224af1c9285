// The main window on the offscreen platform: its layout from the real
// toolbar, the place remembered when windows close, the Open command's
// order, recent files that fail to open, dropped files, and commands
// routed to the document on a real window.
#include "app/frame_layout.h"
#include "app/main_frame.h"
#include "app/status_panes.h"
#include "app/tracora_app.h"

#include "analysis/genetic_code_list.h"
#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"
#include "view/seq_find_dlg.h"
#include "view/trace_view.h"
#include "view/zoom_slider.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Each test opens real windows through a fresh app object, with known values for button texts and
// the remembered place; scripted UI services answer the dialogs and collect messages.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        setApplicationGeneticCodes(loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)}));
        settings::btnText = true;
        // Place 10,20 and size 900 x 300 are the values that the close test expects to stay
        // untouched after a window that is not current closes.
        settings::winposX = 10;
        settings::winposY = 20;
        settings::winsizeX = 900;
        settings::winsizeY = 300;
        app = std::make_unique<CTracoraApp>();
    }
    void TearDown() override
    {
        // Iterates over a copy of the window list, so deletions that change the list cannot
        // disturb the loop. The windows are deleted before the app object they were opened
        // through.
        for (CMainFrame* frame : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete frame;
        app.reset();
    }
    // A copy of a shared trace under a name of the test's choosing.
    QString copy(const QString& shared, const QString& as)
    {
        return copySharedTrace(shared, dir.filePath(as));
    }
    // Only the file name, since the folder is always the test's temporary one.
    static QString fileOf(CMainFrame* frame) { return QFileInfo(frame->document().GetPathName()).fileName(); }

    QTemporaryDir dir;
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    std::unique_ptr<CTracoraApp> app;
};

TEST_F(MainFrameTest, PartsFollowTheToolbarWithAndWithoutButtonTexts)
{
    CMainFrame* frame = app->OpenDocumentWindow(copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1")),
                                                false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 500);
    // Lets the resize lay out the parts before any geometry is read.
    QApplication::processEvents();
    const QRect withTexts = frame->xSlider()->geometry();
    QWidget* lastButton = frame->toolBar()->widgetForAction(frame->toolBar()->actions().last());
    const QPoint buttonAt = lastButton->mapTo(frame->centralWidget(), QPoint(0, 0));
    // The slider starts 4 pixels after the last button's right edge, measured in central-widget
    // coordinates.
    EXPECT_EQ(withTexts.left(), buttonAt.x() + lastButton->width() + 4);
    EXPECT_EQ(withTexts.width(), 100);
    // The slider's 100 pixels plus a 4-pixel gap.
    EXPECT_EQ(frame->statusPanes()->geometry().left(), withTexts.left() + 104);
    EXPECT_EQ(frame->view()->geometry().left(), kLeftStripWidth);
    EXPECT_EQ(frame->view()->geometry().top(), frame->toolBar()->height());
    // Centred in the height left after 126 pixels (the 100-pixel slider plus the 26-pixel
    // toolbar), then moved down 26. A height of 474 gives (474 - 126) / 2 + 26 = 200, and max
    // keeps short windows at 26.
    EXPECT_EQ(frame->ySlider()->geometry(), QRect(2, std::max(0, frame->centralWidget()->height() - 126) / 2 + 26, 22, 100));

    // Without texts the buttons are narrower and the slider moves left.
    frame->menu().actions.at(ID_OPTIONS_TEXT_ON_BUTTONS)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(settings::btnText);
    EXPECT_LT(frame->xSlider()->geometry().left(), withTexts.left());
    // Pane 0 shows the sample name taken from the document's record.
    EXPECT_EQ(frame->statusPanes()->paneText(0), QStringLiteral("Sample: ") + frame->document().record().sampleName);
}

TEST_F(MainFrameTest, OnlyTheLastWindowToCloseRemembersItsPlace)
{
    CMainFrame* first = app->OpenDocumentWindow(copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1")),
                                                false, true, nullptr);
    CMainFrame* second = app->OpenDocumentWindow(copy(QStringLiteral("3730.ab1"), QStringLiteral("b.ab1")),
                                                 false, true, nullptr);
    ASSERT_TRUE(first && second);
    // The window opened first is still the current one when a second opens.
    ASSERT_EQ(CMainFrame::current(), first);
    second->setGeometry(300, 400, 640, 280);
    first->setGeometry(50, 60, 700, 320);
    ASSERT_TRUE(second->close());
    EXPECT_EQ(settings::winposX, 10) << "a window that is not the current one leaves the place alone";
    EXPECT_EQ(settings::winsizeY, 300);
    // frameGeometry includes the window frame, and that outer rectangle is what the settings must
    // hold afterwards.
    const QRect last = first->frameGeometry();
    ASSERT_TRUE(first->close());
    EXPECT_EQ(QRect(settings::winposX, settings::winposY, settings::winsizeX, settings::winsizeY), last);
}

TEST_F(MainFrameTest, OpenTakesTheFirstByNameHereAndTheRestInNewWindows)
{
    // An empty path gives a window with no document.
    CMainFrame* frame = app->OpenDocumentWindow({}, false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    const QStringList chosen{copy(QStringLiteral("310.ab1"), QStringLiteral("b.ab1")),
                             copy(QStringLiteral("3730.ab1"), QStringLiteral("A.ab1")),
                             copy(QStringLiteral("310_v3.scf"), QStringLiteral("c.scf"))};
    // The scripted answer to the next open dialog: three files and filter index 2.
    ui.openAnswers.push_back(OpenFileChoice{chosen, 2});
    frame->commands().run(ID_FILE_OPEN);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_TRUE(ui.openRequests[0].multiple);
    // The chosen filter's index is remembered for the next Open.
    EXPECT_EQ(settings::openType, 2);
    ASSERT_EQ(CMainFrame::windows().size(), 3u);
    // The case-ignoring sort puts A.ab1 first; it takes the existing window at index 0, and the
    // others open in new windows in order.
    EXPECT_EQ(fileOf(CMainFrame::windows()[0]), QStringLiteral("A.ab1"));
    EXPECT_EQ(fileOf(CMainFrame::windows()[1]), QStringLiteral("b.ab1"));
    EXPECT_EQ(fileOf(CMainFrame::windows()[2]), QStringLiteral("c.scf"));
    // Every file that opened is in the recent list, the last opened first.
    EXPECT_EQ(QFileInfo(app->recentFiles().files().value(0)).fileName(), QStringLiteral("c.scf"));
}

TEST_F(MainFrameTest, RecentFileThatFailsToOpenLeavesTheList)
{
    const QString good = copy(QStringLiteral("310.ab1"), QStringLiteral("good.ab1"));
    const QString gone = copy(QStringLiteral("3730.ab1"), QStringLiteral("gone.ab1"));
    // gone.ab1 is opened first and good.ab1 second, so the recent list holds good first, then
    // gone.
    CMainFrame* frame = app->OpenDocumentWindow(gone, true, true, nullptr);
    ASSERT_NE(frame, nullptr);
    app->openInWindow(*frame, good, true);
    ASSERT_EQ(app->recentFiles().files().size(), 2);
    QFile::remove(gone);
    // Entry 2 is gone.ab1; the window has a document, so it opens there and fails.
    frame->commands().run(ID_FILE_MRU_FIRST + 1);
    // Only the entry that failed leaves the list.
    EXPECT_EQ(app->recentFiles().files(), QStringList{good});
    EXPECT_FALSE(ui.messages.empty()) << "the document says why it could not open the file";
}

TEST_F(MainFrameTest, DroppedFilesOpenAsTheOpenCommandOpensThem)
{
    CMainFrame* frame = app->OpenDocumentWindow({}, false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(copy(QStringLiteral("310.ab1"), QStringLiteral("z.ab1"))),
                  QUrl::fromLocalFile(copy(QStringLiteral("3730.ab1"), QStringLiteral("y.ab1"))),
                  QUrl::fromLocalFile(dir.path()), QUrl(QStringLiteral("https://example.org/x.ab1"))});
    const QStringList files = droppedFiles(&data);
    ASSERT_EQ(files.size(), 2) << "folders and remote addresses are left out";
    ASSERT_TRUE(frame->openDroppedFiles(&data));
    QApplication::processEvents();
    ASSERT_EQ(CMainFrame::windows().size(), 2u);
    EXPECT_EQ(fileOf(CMainFrame::windows()[0]), QStringLiteral("y.ab1"));
    EXPECT_EQ(fileOf(CMainFrame::windows()[1]), QStringLiteral("z.ab1"));
}

TEST_F(MainFrameTest, GeneticCodeCommandRedrawsWithoutAnEditAndEnablingFollowsTheDocument)
{
    CMainFrame* frame = app->OpenDocumentWindow(copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1")),
                                                false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    CTraceFile& doc = frame->document();
    const int32_t before = doc.record().geneticCode;
    // The target always differs from the current code: 1 gives 0, and any other code gives 1.
    const int target = before == 1 ? 0 : 1;
    // Runs the update handlers, so the enabled and checked states match the document before they
    // are read.
    frame->commands().updateAll();
    QAction* code = frame->menu().actions.at(geneticCodeCommand(target));
    EXPECT_TRUE(code->isEnabled());
    EXPECT_TRUE(frame->menu().actions.at(geneticCodeCommand(before))->isChecked());
    EXPECT_FALSE(frame->menu().actions.at(ID_FILE_SAVE)->isEnabled()) << "Save waits for a change";
    EXPECT_FALSE(frame->menu().actions.at(ID_EDIT_UNDO)->isEnabled());
    const bool couldUndo = doc.CanUndo();
    code->trigger();
    EXPECT_EQ(doc.record().geneticCode, target);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.CanUndo(), couldUndo) << "choosing a code is no edit";
    frame->commands().updateAll();
    EXPECT_TRUE(code->isChecked());

    // Close empties the window, and what needs a document goes grey.
    EXPECT_TRUE(frame->menu().actions.at(ID_FILE_EXPORT)->isEnabled());
    frame->commands().run(ID_FILE_CLOSE);
    // Close keeps the window but empties its document, so doc still refers to the same object.
    EXPECT_TRUE(doc.IsEmpty());
    frame->commands().updateAll();
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(frame->menu().actions.at(ID_FILE_EXPORT)->isEnabled());
    EXPECT_FALSE(frame->menu().actions.at(ID_FILE_SAVE_AS)->isEnabled());
}
} // namespace

namespace {
// The view fits its vertical zoom to the samples it shows once the window
// has its size: a window that worked it out before it was laid out showed
// the noise of a few samples blown up over the whole height.
TEST_F(MainFrameTest, NewWindowFitsItsVerticalZoomToWhatItShows)
{
    // Larger than SetUp's size, so the fitted zoom depends on the final layout.
    settings::winsizeX = 1000;
    settings::winsizeY = 700;
    CMainFrame* frame = app->OpenDocumentWindow(copy(QStringLiteral("3730.ab1"), QStringLiteral("a.ab1")),
                                                false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    QApplication::processEvents();
    CTraceView& view = *frame->view();
    ASSERT_TRUE(view.state().autoYZoom);
    // A clientWidth equal to the viewport's width shows that the state was updated after layout.
    EXPECT_EQ(view.state().clientWidth, view.viewport()->width());
    const int32_t shown = view.state().yZoom;
    // Fitting again at the final size must give the same zoom, so the value shown was already
    // fitted to the laid-out window.
    view.applyAutoYZoom();
    EXPECT_EQ(view.state().yZoom, shown);
}
} // namespace

namespace {
// The view is first on the window's route: its commands act on this
// window's selection and display, and its update handlers name the entries.
TEST_F(MainFrameTest, ViewCommandsReachTheViewFirst)
{
    CMainFrame* frame = app->OpenDocumentWindow(copy(QStringLiteral("310.ab1"), QStringLiteral("v.ab1")), false,
                                                true, nullptr);
    ASSERT_NE(frame, nullptr);
    // Kept to show that the global setting does not move.
    const TranslationMode setting = settings::translationMode;
    QAction* frame2 = frame->menu().actions.at(ID_TRANSLATION_FRAME2);
    frame2->trigger();
    EXPECT_EQ(frame->view()->state().translationMode, TranslationMode::Frame2);
    EXPECT_EQ(settings::translationMode, setting) << "this window only";
    frame->commands().updateAll();
    EXPECT_TRUE(frame2->isChecked());

    QAction* leftTrim = frame->menu().actions.at(ID_EDIT_SET_LEFT_TRIM);
    // A trim at 100 with nothing selected turns the entry into its Clear form.
    frame->document().SetLeftTrim(100);
    frame->commands().updateAll();
    EXPECT_EQ(leftTrim->text(), QStringLiteral("Clear &Left Trim\tAlt-L")) << "nothing selected";
    EXPECT_TRUE(leftTrim->isEnabled());
    leftTrim->trigger();
    // -1 is the record's value for no left trim.
    EXPECT_EQ(frame->document().record().leftTrim, -1);
    frame->commands().updateAll();
    EXPECT_FALSE(leftTrim->isEnabled()) << "nothing left to clear";
}
} // namespace

namespace {
// The toolbar shows the state of its commands as soon as a file opens, not
// only after the first key or click: Export is ready at once, and Save
// waits for a change.
TEST_F(MainFrameTest, ToolbarStateIsRightBeforeAnyInput)
{
    CMainFrame* frame = app->OpenDocumentWindow(copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1")),
                                                false, true, nullptr);
    ASSERT_NE(frame, nullptr);
    // No updateAll before these checks: the states must be right straight after the file opens.
    EXPECT_TRUE(frame->menu().actions.at(ID_FILE_OPEN)->isEnabled());
    EXPECT_TRUE(frame->menu().actions.at(ID_EDIT_REVERSE_COMPLEMENT)->isEnabled());
    EXPECT_FALSE(frame->menu().actions.at(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(frame->menu().actions.at(ID_FILE_EXPORT)->isEnabled());
}
} // namespace

namespace {
// Find is the view's command; its dialog belongs to the current window.
TEST_F(MainFrameTest, FindOpensOneDialogOwnedByTheCurrentWindow)
{
    CMainFrame* frame = app->OpenDocumentWindow(copy(QStringLiteral("310.ab1"), QStringLiteral("f.ab1")), false,
                                                true, nullptr);
    ASSERT_NE(frame, nullptr);
    QAction* find = frame->menu().actions.at(ID_EDIT_FIND);
    frame->commands().updateAll();
    EXPECT_TRUE(find->isEnabled());
    find->trigger();
    // The dialog is one instance, reached through CSeqFindDlg::instance.
    CSeqFindDlg* dialog = CSeqFindDlg::instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), CMainFrame::current());
    find->trigger();
    EXPECT_EQ(CSeqFindDlg::instance(), dialog) << "raised, not another";

    // Once the window is emptied, Find has no document to search.
    frame->commands().run(ID_FILE_CLOSE);
    frame->commands().updateAll();
    EXPECT_FALSE(find->isEnabled()) << "an empty document";
}
} // namespace

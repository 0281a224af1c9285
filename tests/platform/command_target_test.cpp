#include "platform/command_ids.h"
#include "platform/command_target.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records which target ran what; each class has its own table, as the view,
// document and application will.
struct Log {
    std::vector<QString> runs;
};

class FakeView : public CCmdTarget {
public:
    explicit FakeView(Log& log) : m_log(log) {}
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
    {
        static const CommandMap<FakeView> map = CommandMap<FakeView>()
            .on(ID_EDIT_UNDO, &FakeView::onUndo, &FakeView::onUpdateUndo)
            .on(ID_EDIT_DELETE_TRIMMED, &FakeView::onDeleteTrimmed)
            .on(ID_EDIT_NEXT_N, &FakeView::onNextN, &FakeView::onUpdateNoDecision);
        return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
    }
    bool canUndo = false;

private:
    void onUndo() { m_log.runs.push_back("view undo"); }
    void onUpdateUndo(CCmdUI& ui) { ui.Enable(canUndo); ui.SetText("&Undo Edit"); }
    void onDeleteTrimmed() { m_log.runs.push_back("view delete trimmed"); }
    void onNextN() { m_log.runs.push_back("view next n"); }
    void onUpdateNoDecision(CCmdUI& ui) { ui.SetCheck(true); }
    Log& m_log;
};

class FakeDocument : public CCmdTarget {
public:
    explicit FakeDocument(Log& log) : m_log(log) {}
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
    {
        static const CommandMap<FakeDocument> map = CommandMap<FakeDocument>()
            .onUpdate(ID_EDIT_DELETE_TRIMMED, &FakeDocument::onUpdateDeleteTrimmed)
            .onRange(ID_GENETIC_CODE_FIRST, ID_GENETIC_CODE_LAST, &FakeDocument::onGeneticCode,
                     &FakeDocument::onUpdateGeneticCode);
        return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
    }
    int geneticCode = 0;
    bool trimmed = false;

private:
    void onUpdateDeleteTrimmed(CCmdUI& ui) { ui.Enable(trimmed); }
    void onGeneticCode(int id) { geneticCode = geneticCodeOfCommand(id); m_log.runs.push_back("document code"); }
    void onUpdateGeneticCode(CCmdUI& ui) { ui.Enable(); ui.SetCheck(geneticCodeOfCommand(ui.id()) == geneticCode); }
    Log& m_log;
};

class FakeApplication : public CCmdTarget {
public:
    explicit FakeApplication(Log& log) : m_log(log) {}
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
    {
        static const CommandMap<FakeApplication> map = CommandMap<FakeApplication>()
            .on(ID_EDIT_UNDO, &FakeApplication::onUndo)
            .on(ID_APP_ABOUT, &FakeApplication::onAbout);
        return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
    }

private:
    void onUndo() { m_log.runs.push_back("application undo"); }
    void onAbout() { m_log.runs.push_back("application about"); }
    Log& m_log;
};

struct Targets {
    Log log;
    FakeView view{log};
    FakeDocument document{log};
    FakeApplication application{log};
    CommandRoute route{&view, &document, nullptr, &application}; // no frame target here
};

TEST(CommandRouting, FirstTargetWithAHandlerRunsTheCommand)
{
    Targets t;
    EXPECT_TRUE(runCommand(t.route, ID_EDIT_UNDO));
    EXPECT_TRUE(runCommand(t.route, ID_APP_ABOUT));
    EXPECT_TRUE(runCommand(t.route, ID_EDIT_DELETE_TRIMMED)); // the document's update-only entry does not run it
    EXPECT_FALSE(runCommand(t.route, ID_FILE_SAVE));
    EXPECT_EQ(t.log.runs, (std::vector<QString>{"view undo", "application about", "view delete trimmed"}));

    // Without the view the application's Undo is next in line.
    const CommandRoute withoutView{nullptr, &t.document, &t.application};
    EXPECT_TRUE(runCommand(withoutView, ID_EDIT_UNDO));
    EXPECT_EQ(t.log.runs.back(), "application undo");
}

TEST(CommandRouting, RangeHandlerGetsTheCommandsNumber)
{
    Targets t;
    EXPECT_TRUE(runCommand(t.route, geneticCodeCommand(4)));
    EXPECT_EQ(t.document.geneticCode, 4);
    EXPECT_FALSE(runCommand(t.route, ID_GENETIC_CODE_LAST + 1));
    EXPECT_TRUE(updateCommand(t.route, geneticCodeCommand(4)).checked());
    EXPECT_FALSE(updateCommand(t.route, geneticCodeCommand(3)).checked());
}

TEST(CommandUpdate, FirstUpdateHandlerDecidesElseWhetherAnyoneRunsIt)
{
    Targets t;
    const CCmdUI undo = updateCommand(t.route, ID_EDIT_UNDO);
    EXPECT_FALSE(undo.enabled()); // the view says no, though the application could run it
    EXPECT_EQ(undo.text(), QString("&Undo Edit"));
    t.view.canUndo = true;
    EXPECT_TRUE(updateCommand(t.route, ID_EDIT_UNDO).enabled());

    // The view runs Delete Trimmed, the document decides its enabling.
    EXPECT_FALSE(updateCommand(t.route, ID_EDIT_DELETE_TRIMMED).enabled());
    t.document.trimmed = true;
    EXPECT_TRUE(updateCommand(t.route, ID_EDIT_DELETE_TRIMMED).enabled());

    // An update handler that leaves the enabling open: enabled because the view runs it.
    const CCmdUI next = updateCommand(t.route, ID_EDIT_NEXT_N);
    EXPECT_TRUE(next.enabled());
    EXPECT_TRUE(next.checked());

    EXPECT_TRUE(updateCommand(t.route, ID_APP_ABOUT).enabled()); // a handler without update handler
    const CCmdUI nobody = updateCommand(t.route, ID_FILE_SAVE);
    EXPECT_FALSE(nobody.enabled());
    EXPECT_FALSE(nobody.checked());
    EXPECT_FALSE(nobody.text().has_value());
}

TEST(CommandIds, GeneticCodeAndRecentFileNumbers)
{
    EXPECT_EQ(geneticCodeCommand(0), 32865);
    EXPECT_EQ(geneticCodeCommand(29), 32894);
    EXPECT_EQ(geneticCodeCommand(30), -1); // 32895 is Batch Print
    EXPECT_EQ(geneticCodeCommand(-1), -1);
    EXPECT_EQ(geneticCodeOfCommand(32865), 0);
    EXPECT_EQ(geneticCodeOfCommand(32894), 29);
    EXPECT_EQ(geneticCodeOfCommand(ID_FILE_BATCH_PRINT), -1);
    EXPECT_EQ(geneticCodeOfCommand(32864), -1);
    EXPECT_EQ(recentFileCommand(0), 57616);
    EXPECT_EQ(recentFileCommand(15), 57631);
    EXPECT_EQ(recentFileCommand(16), -1);
}

} // namespace

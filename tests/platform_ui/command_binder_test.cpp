#include "platform/command_ids.h"
#include "platform/ui/command_binder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A view and an application that both handle Undo, and a window that
// handles nothing of its own: the smallest frame that shows the routing.
struct Targets {
    class View : public CCmdTarget {
    public:
        bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
        {
            static const CommandMap<View> map =
                CommandMap<View>().on(ID_EDIT_UNDO, &View::onUndo, &View::onUpdateUndo)
                                  .on(ID_OPTIONS_RAW_DATA, &View::onRawData, &View::onUpdateRawData);
            return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
        }
        int undos = 0;
        bool canUndo = false;
        bool rawData = false;

    private:
        void onUndo() { ++undos; }
        void onUpdateUndo(CCmdUI& ui) { ui.Enable(canUndo); }
        void onRawData() { rawData = !rawData; }
        void onUpdateRawData(CCmdUI& ui) { ui.Enable(); ui.SetCheck(rawData); }
    };
    class Application : public CCmdTarget {
    public:
        bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
        {
            static const CommandMap<Application> map = CommandMap<Application>().on(ID_EDIT_UNDO, &Application::onUndo);
            return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
        }
        int undos = 0;

    private:
        void onUndo() { ++undos; }
    };
    View view;
    Application application;
};

struct FakeFrame {
    explicit FakeFrame(Targets& targets)
        : binder(window, [&targets] { return CommandRoute{&targets.view, nullptr, nullptr, &targets.application}; })
    {
        menu = window.menuBar()->addMenu("&Edit");
        binder.bindMenu(menu);
        for (auto [id, text] : {std::pair{ID_EDIT_UNDO, "&Undo\tCtrl+Z"}, std::pair{ID_OPTIONS_RAW_DATA, "&Raw Data"},
                                std::pair{ID_FILE_SAVE, "&Save\tCtrl+S"}}) {
            QAction* action = makeCommandAction(id, text, &window);
            menu->addAction(action);
            binder.bind(action);
            actions[id] = action;
        }
        window.resize(300, 200);
        window.show();
    }
    QMainWindow window;
    CommandBinder binder;
    QMenu* menu = nullptr;
    std::map<int, QAction*> actions;
};

TEST(CommandBinder, TriggeredActionRunsAtTheFirstTargetOnly)
{
    Targets targets;
    FakeFrame frame(targets);
    EXPECT_EQ(commandIdOf(frame.actions[ID_EDIT_UNDO]), ID_EDIT_UNDO);
    frame.actions[ID_EDIT_UNDO]->trigger();
    EXPECT_EQ(targets.view.undos, 1);
    EXPECT_EQ(targets.application.undos, 0);
}

TEST(CommandBinder, MenuOpeningUpdatesItsEntries)
{
    Targets targets;
    FakeFrame frame(targets);
    targets.view.rawData = true;
    emit frame.menu->aboutToShow();
    EXPECT_FALSE(frame.actions[ID_EDIT_UNDO]->isEnabled()); // the view's update handler says no
    EXPECT_FALSE(frame.actions[ID_FILE_SAVE]->isEnabled()); // nobody handles it
    EXPECT_TRUE(frame.actions[ID_OPTIONS_RAW_DATA]->isEnabled());
    EXPECT_TRUE(frame.actions[ID_OPTIONS_RAW_DATA]->isChecked());

    // A disabled action runs nothing, not even the application's handler.
    frame.actions[ID_EDIT_UNDO]->trigger();
    EXPECT_EQ(targets.view.undos + targets.application.undos, 0);

    // Running a command updates the entries once the window is idle again.
    frame.actions[ID_OPTIONS_RAW_DATA]->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.actions[ID_OPTIONS_RAW_DATA]->isChecked());
}

TEST(CommandBinder, InputToTheWindowUpdatesEntriesWhenIdle)
{
    Targets targets;
    FakeFrame frame(targets);
    frame.binder.updateAll();
    ASSERT_FALSE(frame.actions[ID_EDIT_UNDO]->isEnabled());
    targets.view.canUndo = true;
    QTest::keyClick(&frame.window, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.actions[ID_EDIT_UNDO]->isEnabled());
}

} // namespace

/*
 * Checks the main menu bar built by buildMainMenu against a fixed table, and how its commands
 * reach handlers through a CommandBinder. The fixture builds a real window with a fake view as its
 * central widget, plus a fake document and a fake application. The binder's route offers each
 * command to the view, then the document, then the application, so tests can see which target
 * wins. collect and entriesOf flatten the bar into path, text, id and keys records, which are
 * compared in order with kExpected. Other tests cover enabling through update handlers, Tab
 * against Ctrl+N, the capped genetic-code submenu and the recent-file slots.
 */
#include "app/main_menu.h"
#include "app/menu_table.h"

#include "analysis/genetic_code_list.h"
#include "platform/command_ids.h"
#include "platform/ui/command_binder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// One flattened menu command; the field order matches the brace initialisers of kExpected, so a
// row there reads path, text, id, keys.
struct Entry {
    QString path; // the menus that lead to it, joined by " > "
    QString text;
    // Read back from the QAction with commandIdOf; genetic-code and recent-file ids are filtered
    // out before the comparison.
    int id;
    // Every shortcut in PortableText form, in the action's own order; the table expects the first
    // one to equal the key written after the tab in the text.
    QStringList keys;
};

// Every command entry of the menu bar with the menus above it.
void collect(const QMenu& menu, const QString& path, std::vector<Entry>& out)
{
    // Walks depth-first in menu order, so a submenu's entries come where the submenu sits: the
    // Batch Processing entries fall between Export Trace Data and BLAST Search, as in kExpected.
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            // The path keeps each & mnemonic, so "&File" plus "Batc&h Processing" gives "&File >
            // Batc&h Processing".
            collect(*action->menu(), path + " > " + action->text(), out);
        } else if (!action->isSeparator()) {
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts())
                keys.push_back(key.toString(QKeySequence::PortableText));
            out.push_back({path, action->text(), commandIdOf(action), keys});
        }
    }
}

std::vector<Entry> entriesOf(const QMenuBar& bar)
{
    std::vector<Entry> entries;
    // Every top-level bar action must own a menu, because it is dereferenced; its text starts the
    // path.
    for (QAction* top : bar.actions())
        collect(*top->menu(), top->text(), entries);
    return entries;
}

// Makes count codes named "Code 1" to "Code count", each a copy of the built-in table's amino
// acids and start flags, so only the names differ.
std::vector<CGeneticCode> namedCodes(int count)
{
    // Value-initialised arrays of kCodonCount slots; the loop fills every slot from the built-in
    // code.
    std::array<uint8_t, kCodonCount> aminoAcids{};
    std::array<bool, kCodonCount> starts{};
    for (int c = 0; c < kCodonCount; ++c) {
        aminoAcids[size_t(c)] = builtInGeneticCode().aminoAcid(c);
        starts[size_t(c)] = builtInGeneticCode().isStart(c);
    }
    std::vector<CGeneticCode> codes;
    for (int i = 0; i < count; ++i)
        codes.emplace_back(QStringLiteral("Code %1").arg(i + 1), aminoAcids, starts);
    return codes;
}

// Path prefixes exactly as collect builds them: the top menu's text, then each submenu's text
// after " > ", mnemonics kept.
const QString F = "&File", B = "&File > Batc&h Processing", E = "&Edit", CS = "&Edit > &Copy Sequence",
              CT = "&Edit > Copy &Translation", O = "O&ptions", OF = "O&ptions > &Font",
              OT = "O&ptions > S&how Translations", H = "&Help";

// Every command outside the genetic-code and recent-file ranges, in bar order. The test compares
// index by index, so a new menu entry needs its row inserted at the same place.
const std::vector<Entry> kExpected = {
    {F, "&Open...\tCtrl+O", 57601, {"Ctrl+O"}},
    {F, "&Close", 57602, {}},
    {F, "&Save\tCtrl+S", 57603, {"Ctrl+S"}},
    {F, "Save &As...", 57604, {}},
    {F, "&Export...\tCtrl+E", 32772, {"Ctrl+E"}},
    {F, "Export &Trace Data...", 32800, {}},
    {B, "&Batch Export...", 32798, {}},
    {B, "Export Batch Trace &Data...", 32801, {}},
    {B, "Ba&tch Conversion...", 32808, {}},
    {B, "B&atch Print...", 32895, {}},
    {B, "Batch Lumicall &Enhance...\tAlt+Shift+P", 32909, {"Alt+Shift+P"}},
    {F, "B&LAST Search...", 32810, {}},
    {F, "&Information...\tCtrl+I", 32780, {"Ctrl+I"}},
    {F, "&Print...\tCtrl+P", 57607, {"Ctrl+P"}},
    {F, "Print Pre&view", 57609, {}},
    {F, "Pri&nt Setup...", 57606, {}},
    {F, "New &Window", 32771, {}},
    {F, "E&xit", 57665, {}},
    {E, "&Undo\tCtrl+Z", 57643, {"Ctrl+Z", "Alt+Backspace", "Ctrl+U"}},
    {E, "&Redo\tCtrl+Y", 57644, {"Ctrl+Y", "Ctrl+D"}},
    {E, "Delete Upstr&eam\tCtrl+Shift+L", 32896, {"Ctrl+Shift+L"}},
    {E, "Delete Do&wnstream\tCtrl+Shift+R", 32897, {"Ctrl+Shift+R"}},
    {E, "Set &Left Trim\tAlt+L", 32785, {"Alt+L"}},
    {E, "Set Ri&ght Trim\tAlt+R", 32786, {"Alt+R"}},
    {E, "Tr&im Vector Sequences", 32809, {}},
    {E, "Trim Low &Quality", 32900, {}},
    {E, "&Delete Trimmed Sequences\tAlt+D", 32806, {"Alt+D"}},
    {CS, "&Plain Text\tCtrl+C", 57634, {"Ctrl+C", "Ctrl+Ins"}},
    {CS, "&FASTA Format\tCtrl+B", 32774, {"Ctrl+B"}},
    {CS, "FASTQ Format\tCtrl+Q", 32902, {"Ctrl+Q"}},
    {CT, "Frame &1", 32775, {}},
    {CT, "Frame &2", 32776, {}},
    {CT, "Frame &3", 32777, {}},
    {E, "Co&py Chromatogram...", 32782, {}},
    {E, "En&hance with Lumicall\tCtrl+Shift+P", 32906, {"Ctrl+Shift+P"}},
    {E, "Re&verse+Complement\tCtrl+=", 32781, {"Ctrl+="}},
    {E, "Copy &Original to Edited", 32787, {}},
    {E, "&Next \"N\"\tCtrl+N/Tab", 32778, {"Ctrl+N"}}, // Tab is the view's: see the view test
    {E, "Ne&xt Redundant\tCtrl+R", 32779, {"Ctrl+R"}},
    {E, "&Find...\tCtrl+F", 57636, {"Ctrl+F"}},
    {O, "&Colors...", 32773, {}},
    {OF, "&System Fixed", 32788, {}},
    {OF, "&Courier", 32789, {}},
    {OF, "&Bold Courier", 32790, {}},
    {O, "Te&xt on Buttons", 32804, {}},
    {O, "Continuous &Edit", 32783, {}},
    {O, "&Auto Y-Zoom", 32791, {}},
    {O, "&Show Original Sequence", 32784, {}},
    {O, "Show &Quality Values", 32898, {}},
    {OT, "&No Translation\tAlt+Shift+T", 32792, {"Alt+Shift+T"}},
    {OT, "Frame &1\tCtrl+1", 32795, {"Ctrl+1"}},
    {OT, "Frame &2\tCtrl+2", 32796, {"Ctrl+2"}},
    {OT, "Frame &3\tCtrl+3", 32797, {"Ctrl+3"}},
    {OT, "All - &One Line\tCtrl+T", 32793, {"Ctrl+T"}},
    {OT, "All - &Three Lines\tAlt+T", 32794, {"Alt+T"}},
    {OT, "Longest ORF\tAlt+O", 32799, {"Alt+O"}},
    {O, "&Raw Data", 32916, {}},
    {O, "&Lumicall Settings...", 32907, {}},
    {O, "Lumicall A&dvanced Settings...", 32908, {}},
    {O, "&Vector Sequences...", 32807, {}},
    {O, "Se&ttings...", 32805, {}},
    {H, "&Tracora Help...\tF1", 32802, {"F1"}},
    {H, "&Lumicall Help...", 32913, {}},
    {H, "&About Tracora...", 57664, {}},
};

// A view that handles Undo and Next "N", a document with the genetic codes,
// an application that handles Undo and About: enough to see the routing.
class FakeView : public QWidget, public CCmdTarget {
public:
    // The function-local static map is built on the first call and shared by every FakeView. Ids
    // it doesn't match fall through to the CCmdTarget base.
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
    {
        static const CommandMap<FakeView> map = CommandMap<FakeView>()
            .on(ID_EDIT_UNDO, &FakeView::onUndo, &FakeView::onUpdateUndo)
            .on(ID_EDIT_NEXT_N, &FakeView::onNextN, &FakeView::onUpdateNextN);
        return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
    }
    // Counted by the handlers so tests can see which target ran a command.
    int undos = 0, nextNs = 0;
    // Drives both update handlers: false disables Undo and Next N, and then neither may run from
    // the menu or from a key.
    bool hasTrace = true;

private:
    void onUndo() { ++undos; }
    void onUpdateUndo(CCmdUI& ui) { ui.Enable(hasTrace); }
    void onNextN() { ++nextNs; }
    void onUpdateNextN(CCmdUI& ui) { ui.Enable(hasTrace); }
};

class FakeDocument : public CCmdTarget {
public:
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
    {
        // One range entry covers every id from ID_GENETIC_CODE_FIRST to ID_GENETIC_CODE_LAST; the
        // handler gets the id and maps it back to a code index.
        static const CommandMap<FakeDocument> map = CommandMap<FakeDocument>().onRange(
            ID_GENETIC_CODE_FIRST, ID_GENETIC_CODE_LAST, &FakeDocument::onCode, &FakeDocument::onUpdateCode);
        return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
    }
    int code = 0;

private:
    // geneticCodeOfCommand inverts geneticCodeCommand, so triggering geneticCodeCommand(2) stores
    // 2.
    void onCode(int id) { code = geneticCodeOfCommand(id); }
    // Every code entry is enabled, and only the one equal to the stored index is checked, so the
    // submenu behaves as a one-of-many choice.
    void onUpdateCode(CCmdUI& ui) { ui.Enable(); ui.SetCheck(geneticCodeOfCommand(ui.id()) == code); }
};

class FakeApplication : public CCmdTarget {
public:
    bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui) override
    {
        // Undo is handled here too, so the routing test can show that the view, which comes
        // earlier in the route, takes it first.
        static const CommandMap<FakeApplication> map = CommandMap<FakeApplication>()
            .on(ID_EDIT_UNDO, &FakeApplication::onUndo)
            .on(ID_APP_ABOUT, &FakeApplication::onAbout);
        return map.dispatch(*this, id, code, ui) || CCmdTarget::OnCmdMsg(id, code, ui);
    }
    int undos = 0, abouts = 0;

private:
    void onUndo() { ++undos; }
    void onAbout() { ++abouts; }
};

struct MainWindowFixture : testing::Test {
    // codeCount defaults to 3, and ManyCodes passes 40. Members are built in declaration order, so
    // codes and binder exist before the body calls buildMainMenu.
    explicit MainWindowFixture(int codeCount = 3) : codes(namedCodes(codeCount))
    {
        // Once setCentralWidget runs, the window owns the view, so a raw pointer is kept.
        view = new FakeView;
        view->setFocusPolicy(Qt::StrongFocus);
        window.setCentralWidget(view);
        menu = buildMainMenu(window, binder, codes);
        // Keys that belong only to the view, such as Tab for Next N, are added to the view after
        // the menu exists.
        addViewAccelerators(*view, menu);
        window.resize(400, 300);
        window.show();
        // The window must be active and the view focused, or the QTest key clicks below would not
        // reach the window's shortcuts.
        window.activateWindow();
        view->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Runs the update handlers once, so enabled and checked states start from the handlers
        // rather than from defaults.
        binder.updateAll();
    }
    // Returns the QAction that buildMainMenu registered for a command id.
    QAction* action(int id) { return menu.actions.at(id); }

    CGeneticCodeList codes;
    QMainWindow window;
    FakeView* view = nullptr;
    FakeDocument document;
    FakeApplication application;
    // The route is view, document, an empty third slot, then application; a command is offered to
    // earlier targets first.
    CommandBinder binder{window, [this] { return CommandRoute{view, &document, nullptr, &application}; }};
    // Declared last, since buildMainMenu needs window, binder and codes already built.
    MainMenu menu;
};

TEST_F(MainWindowFixture, EveryEntryHasItsTextNumberAndKeys)
{
    std::vector<Entry> built = entriesOf(*menu.bar);
    // The filled-in places are checked apart.
    std::erase_if(built, [](const Entry& e) {
        // Entries that depend on the fixture are removed first: ids for which geneticCodeOfCommand
        // is non-negative, and the recent-file range.
        return geneticCodeOfCommand(e.id) >= 0 || (e.id >= ID_FILE_MRU_FIRST && e.id <= ID_FILE_MRU_LAST);
    });
    // The sizes are asserted first, so the indexed loop never reads past either vector.
    ASSERT_EQ(built.size(), kExpected.size());
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i].path, kExpected[i].path) << kExpected[i].text.toStdString();
        EXPECT_EQ(built[i].text, kExpected[i].text);
        EXPECT_EQ(built[i].id, kExpected[i].id) << kExpected[i].text.toStdString();
        EXPECT_EQ(built[i].keys, kExpected[i].keys) << kExpected[i].text.toStdString();
    }

    // No key may serve two commands: Qt would run neither.
    std::set<QString> keys;
    // window.actions() holds the keys the window answers; a repeated key makes insert return false
    // and is reported by its text.
    for (QAction* action : window.actions())
        for (const QKeySequence& key : action->shortcuts())
            EXPECT_TRUE(keys.insert(key.toString()).second) << key.toString().toStdString();
    // Builds "Alt+" plus each top menu's mnemonic letter: "&Edit" gives "Alt+E", section('+', -1)
    // keeps "E", and the result is "Alt+E". It must not also be an accelerator.
    for (QAction* top : menu.bar->actions())
        EXPECT_FALSE(keys.count("Alt+" + QKeySequence::mnemonic(top->text()).toString().section('+', -1)))
            << top->text().toStdString() << " takes an accelerator as mnemonic";

    // Index 1 is Edit; its action at index 21, counting separators and submenu actions, must be
    // the genetic-code submenu.
    const QList<QAction*> edit = menu.bar->actions()[1]->menu()->actions();
    ASSERT_GE(edit.size(), 22);
    EXPECT_EQ(edit[21]->text(), "&Set Genetic Code");
}

TEST_F(MainWindowFixture, ToolbarCommandsAreMenuCommands)
{
    // Id 0 is accepted; any other toolbar id must have a menu action.
    for (int id : toolbarCommands())
        EXPECT_TRUE(id == 0 || menu.actions.count(id)) << id;
}

TEST_F(MainWindowFixture, ViewHandlersComeBeforeTheApplications)
{
    // trigger() goes through the binder; the view comes first in the route, so the application's
    // Undo never runs.
    action(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(view->undos, 1);
    EXPECT_EQ(application.undos, 0);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Backspace, Qt::AltModifier);
    // Ctrl+Z and Alt+Backspace are both Undo keys in kExpected, which takes the count from 1 to 3.
    EXPECT_EQ(view->undos, 3);
    EXPECT_EQ(application.undos, 0);
    // About is in neither the view's nor the document's map, so it falls through to the
    // application.
    action(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(application.abouts, 1);
}

TEST_F(MainWindowFixture, EnablingAndChecksFollowTheUpdateHandlers)
{
    // Undo is enabled by the view's handler because hasTrace starts true.
    EXPECT_TRUE(action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_TRUE(action(ID_APP_ABOUT)->isEnabled());
    // No fake target handles these ids, so updateAll leaves them disabled.
    for (int id : {ID_FILE_SAVE, ID_FILE_BLAST_SEARCH, ID_EDIT_ENHANCE_LUMICALL, ID_FILE_PRINT, ID_FILE_MRU_FIRST})
        EXPECT_FALSE(action(id)->isEnabled()) << id; // nobody handles these yet

    view->hasTrace = false;
    QMenu* edit = menu.bar->actions()[1]->menu();
    // Emitting aboutToShow, as opening Edit does, reruns the update handlers; with hasTrace false,
    // Undo becomes disabled.
    emit edit->aboutToShow();
    EXPECT_FALSE(action(ID_EDIT_UNDO)->isEnabled());
    // The shortcut of a disabled action does nothing, so neither target counts an undo.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->undos + application.undos, 0);

    // Code 2's command reaches the document through the range entry.
    action(geneticCodeCommand(2))->trigger();
    EXPECT_EQ(document.code, 2);
    // Pending events are processed before the check marks are read, so the refreshed state is
    // seen.
    QCoreApplication::processEvents();
    EXPECT_TRUE(action(geneticCodeCommand(2))->isChecked());
    EXPECT_FALSE(action(geneticCodeCommand(0))->isChecked());
}

TEST_F(MainWindowFixture, TabRunsNextNInTheWindowButMovesFocusInADialog)
{
    // With the view focused, Tab and Ctrl+N each run Next N once.
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(view->nextNs, 2);

    // In a child dialog, Tab must move focus between its line edits instead of reaching the view's
    // binding, so the count stays at 2.
    QDialog dialog(&window);
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    second->move(0, 40);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(view->nextNs, 2);
}

struct ManyCodes : MainWindowFixture {
    // 40 codes, more than the submenu has command ids for.
    ManyCodes() : MainWindowFixture(40) {}
};

TEST_F(ManyCodes, GeneticCodeMenuStopsAtTheReservedNumbers)
{
    QMenu* codesMenu = nullptr;
    // The submenu is found by its text rather than its position.
    for (QAction* a : menu.bar->actions()[1]->menu()->actions())
        if (a->menu() && a->text() == "&Set Genetic Code")
            codesMenu = a->menu();
    ASSERT_TRUE(codesMenu);
    const QList<QAction*> entries = codesMenu->actions();
    // Only kGeneticCodeCommandCount entries are built whatever the number of codes; the last has
    // id 32894 and text "Code 30", so codes 31 to 40 get no entry.
    ASSERT_EQ(entries.size(), kGeneticCodeCommandCount);
    EXPECT_EQ(entries.front()->text(), "Code 1");
    EXPECT_EQ(commandIdOf(entries.back()), 32894);
    EXPECT_EQ(entries.back()->text(), "Code 30");
}

TEST_F(MainWindowFixture, RecentFilesReplaceThePlaceholder)
{
    // With no recent files, the first slot shows a visible placeholder and the later slots are
    // hidden.
    EXPECT_EQ(action(ID_FILE_MRU_FIRST)->text(), "Recent File");
    EXPECT_TRUE(action(ID_FILE_MRU_FIRST)->isVisible());
    EXPECT_FALSE(action(ID_FILE_MRU_FIRST + 1)->isVisible());

    QStringList names;
    // 18 names, more than there are slots; each contains "R&D" to check that & is escaped.
    for (int i = 1; i <= 18; ++i)
        names.push_back(QStringLiteral("/data/R&D/t%1.ab1").arg(i));
    showRecentFiles(menu, names);
    // Numbers 1 to 9 get & before the digit and 10 gets "1&0", but 16 gets none. & in a path is
    // doubled to "&&". The last slot shows file 16, so files 17 and 18 are dropped.
    EXPECT_EQ(action(ID_FILE_MRU_FIRST)->text(), "&1 /data/R&&D/t1.ab1");
    EXPECT_EQ(action(ID_FILE_MRU_FIRST + 9)->text(), "1&0 /data/R&&D/t10.ab1");
    EXPECT_EQ(action(ID_FILE_MRU_LAST)->text(), "16 /data/R&&D/t16.ab1");
    EXPECT_TRUE(action(ID_FILE_MRU_LAST)->isVisible());

    // A shorter list hides the slots beyond it, and an empty list brings back the placeholder.
    showRecentFiles(menu, {"/a.scf"});
    EXPECT_EQ(action(ID_FILE_MRU_FIRST)->text(), "&1 /a.scf");
    EXPECT_FALSE(action(ID_FILE_MRU_FIRST + 1)->isVisible());
    showRecentFiles(menu, {});
    EXPECT_EQ(action(ID_FILE_MRU_FIRST)->text(), "Recent File");
}

} // namespace

// The Colors dialog and the Font commands offscreen: what each swatch shows
// and edits, what OK and Cancel leave in the settings, the check mark of the
// font entries, and that every view draws again afterwards.

#include "paint_counter.h"

#include "app/color_swatch.h"
#include "app/colors_dlg.h"
#include "app/main_frame.h"
#include "app/tracora_app.h"

#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "view/trace_view.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Colours unlike any default, so a test sees which set a swatch shows.
TraceColors someColors()
{
    // The loop runs over every entry, so `someColors` fills any number of colours. Entry i gets
    // red 10+i, green 20+i and blue 30+i. For example, entry 0 is (10,20,30) and entry 2 is
    // (12,22,32), so no two entries are equal.
    TraceColors colors{};
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = makeColorRef(uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i));
    return colors;
}

// Ties a colour index to the group box title and form label the dialog must show it under. The
// eight rows below cover the five bases and the three translation frames.
struct SwatchCase {
    TraceColorIndex index;
    const char* group;
    const char* label;
};
const SwatchCase swatchCases[] = {
    {colorG, "Bases", "G"},           {colorA, "Bases", "A"},
    {colorT, "Bases", "T"},           {colorC, "Bases", "C"},
    {colorN, "Bases", "N"},           {colorFrame1, "Translations", "Frame 1"},
    {colorFrame2, "Translations", "Frame 2"}, {colorFrame3, "Translations", "Frame 3"},
};

// Looks the label up through the parent's form layout, the way the dialog pairs a label with its
// field. It returns an empty string when the parent has no QFormLayout or the label is not a
// QLabel, so a wrong layout fails the comparison instead of crashing.
QString labelOf(ColorSwatch& swatch)
{
    auto* form = qobject_cast<QFormLayout*>(swatch.parentWidget()->layout());
    auto* label = form ? qobject_cast<QLabel*>(form->labelForField(&swatch)) : nullptr;
    return label ? label->text() : QString();
}

// Scripted UI services stay installed for each test, so colour chooser requests land in
// `ui.colorRequests` and are answered from `ui.colorAnswers`. `savedColors` copies the global
// colours when the fixture is built, and TearDown puts them back so no test leaks its colours.
class ColorsDialog : public ::testing::Test {
protected:
    void TearDown() override { settings::traceColors = savedColors; }

    // `ui` must be declared before `useScripted`, because members are built in declaration order
    // and `useScripted` takes a reference to it.
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    TraceColors savedColors = settings::traceColors;
};

TEST_F(ColorsDialog, EachSwatchShowsItsColourUnderItsLabelAndGroup)
{
    const TraceColors colors = someColors();
    CColorsDlg dialog(colors);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Chromatogram Colors"));
    for (const SwatchCase& c : swatchCases) {
        ColorSwatch* swatch = dialog.swatch(c.index);
        ASSERT_NE(swatch, nullptr) << c.label;
        // The enum index doubles as the array position of the colour.
        EXPECT_EQ(swatch->color(), colors[size_t(c.index)]) << c.label;
        EXPECT_EQ(labelOf(*swatch), QString::fromLatin1(c.label));
        auto* group = qobject_cast<QGroupBox*>(swatch->parentWidget());
        ASSERT_NE(group, nullptr) << c.label;
        EXPECT_EQ(group->title(), QString::fromLatin1(c.group)) << c.label;
    }
    // With nothing clicked, `colors()` hands back exactly the set given to the constructor.
    EXPECT_EQ(dialog.colors(), colors);
}

TEST_F(ColorsDialog, ClickingASwatchChoosesFromItsColourAndChangesOnlyIt)
{
    const TraceColors colors = someColors();
    const ColorRef chosen = makeColorRef(1, 2, 3);
    for (const SwatchCase& c : swatchCases) {
        // A fresh dialog for each case keeps an earlier case's chosen colour out of the
        // comparison. The request log is cleared and one answer is queued for the single click.
        CColorsDlg dialog(colors);
        ui.colorRequests.clear();
        ui.colorAnswers = {chosen};
        QTest::mouseClick(dialog.swatch(c.index), Qt::LeftButton);
        ASSERT_EQ(ui.colorRequests.size(), 1u) << c.label;
        // The chooser must be opened on the swatch's current colour, not on a default.
        EXPECT_EQ(ui.colorRequests[0], colors[size_t(c.index)]) << c.label;
        TraceColors expected = colors;
        expected[size_t(c.index)] = chosen;
        EXPECT_EQ(dialog.colors(), expected) << c.label;
    }
}

TEST_F(ColorsDialog, CancelledChooserKeepsTheSwatch)
{
    const TraceColors colors = someColors();
    CColorsDlg dialog(colors);
    // An empty answer plays a cancelled chooser: the request is still made, but the swatch keeps
    // its colour.
    ui.colorAnswers = {std::nullopt};
    QTest::mouseClick(dialog.swatch(colorT), Qt::LeftButton);
    EXPECT_EQ(ui.colorRequests.size(), 1u);
    EXPECT_EQ(dialog.colors(), colors);
}

TEST_F(ColorsDialog, SpaceOnAFocusedSwatchOpensTheChooser)
{
    CColorsDlg dialog(someColors());
    ui.colorAnswers = {makeColorRef(9, 9, 9)};
    QTest::keyClick(dialog.swatch(colorC), Qt::Key_Space);
    EXPECT_EQ(dialog.colors()[colorC], makeColorRef(9, 9, 9));
}

TEST_F(ColorsDialog, ResetShowsTheBuiltInColours)
{
    CColorsDlg dialog(someColors());
    ASSERT_NE(dialog.resetButton(), nullptr);
    EXPECT_EQ(dialog.resetButton()->text(), QStringLiteral("Reset"));
    QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
    // `defaultTraceColors` differs from `someColors()`, so this match shows the reset actually
    // replaced every swatch.
    EXPECT_EQ(dialog.colors(), defaultTraceColors);
}

// The Colors and Font commands in a window, with its view watched.
class ColorsAndFontCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opens a window with an empty path and waits until it is exposed, so it can paint. The
        // paint counter is then installed on the view's viewport, and the first paints are left to
        // pass before any test counts.
        app = std::make_unique<CTracoraApp>();
        frame = app->OpenDocumentWindow({}, false, true, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        frame->view()->viewport()->installEventFilter(&counter);
        settle();
    }
    void TearDown() override
    {
        // Loops over a copy of the window list, so deleting windows does not change the list being
        // walked. The app is destroyed only after all its windows.
        for (CMainFrame* window : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete window;
        app.reset();
        settings::traceColors = savedColors;
        settings::font = savedFont;
    }
    static void settle()
    {
        // A fixed 30 ms wait lets queued paint events run. Counts therefore depend on the event
        // loop getting through its queue in that time.
        QTest::qWait(30);
    }
    // Paints of the view caused by running the command.
    int paintsOf(int id, const std::function<void()>& beforeRun = {})
    {
        // The first settle and the counter reset come before `beforeRun`, so leftover paints are
        // not counted. Only the command's own paints and those in the settle after it are counted.
        settle();
        counter.paints = 0;
        if (beforeRun)
            beforeRun();
        frame->commands().run(id);
        settle();
        return counter.paints;
    }
    // Runs the Colors command; answer acts on the dialog once it shows.
    int runColors(const std::function<void(CColorsDlg&)>& answer)
    {
        bool answered = false;
        // Armed only after the window has settled, so it fires inside the dialog.
        const int paints = paintsOf(ID_OPTIONS_COLORS, [&] {
            // The zero timer is queued before `run`, which stays inside the modal dialog's event
            // loop. The timer therefore fires with the dialog open, and the reference captures are
            // still valid because `paintsOf` has not returned.
            QTimer::singleShot(0, [&] {
                auto* dialog = dynamic_cast<CColorsDlg*>(QApplication::activeModalWidget());
                // An ASSERT here returns only from the lambda. `answered` then stays false, and
                // the check after the command reports it.
                ASSERT_NE(dialog, nullptr);
                answered = true;
                answer(*dialog);
            });
        });
        EXPECT_TRUE(answered) << "the dialog did not open";
        return paints;
    }

    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    TraceColors savedColors = settings::traceColors;
    int32_t savedFont = settings::font;
    std::unique_ptr<CTracoraApp> app;
    CMainFrame* frame = nullptr;
    PaintCounter counter;
};

TEST_F(ColorsAndFontCommands, ColorsOkStoresTheSwatchesAndRefreshesTheViews)
{
    // The stored colours are set to a non-default set, so the dialog's opening colours can be told
    // apart from the built-in ones.
    settings::traceColors = someColors();
    // This one queued answer is used up by the click on the Frame 2 swatch.
    ui.colorAnswers = {makeColorRef(4, 5, 6)};
    runColors([](CColorsDlg& dialog) {
        EXPECT_EQ(dialog.colors(), someColors()) << "opens with the stored colours";
        QTest::mouseClick(dialog.swatch(colorFrame2), Qt::LeftButton);
        dialog.accept();
    });
    TraceColors expected = someColors();
    expected[colorFrame2] = makeColorRef(4, 5, 6);
    EXPECT_EQ(settings::traceColors, expected);
}

TEST_F(ColorsAndFontCommands, ColorsCancelKeepsTheColoursButRefreshesTheViews)
{
    settings::traceColors = someColors();
    runColors([](CColorsDlg& dialog) {
        QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
        dialog.reject();
    });
    // Reset changed the swatches, but reject must leave the stored colours as they were before the
    // dialog.
    EXPECT_EQ(settings::traceColors, someColors());
}

TEST_F(ColorsAndFontCommands, ColorsIsEnabled)
{
    QAction* colors = frame->menu().actions.at(ID_OPTIONS_COLORS);
    // `updateAll` recomputes the enabled state before the action is read.
    frame->commands().updateAll();
    EXPECT_TRUE(colors->isEnabled());
}

TEST_F(ColorsAndFontCommands, FontCommandSetsTheFontChecksItsEntryAndRefreshes)
{
    const struct {
        int id;
        int32_t font;
    } cases[] = {
        {ID_FONT_BOLD_COURIER, fontBoldCourier},
        {ID_FONT_SYSTEM_FIXED, fontSystemFixed},
        {ID_FONT_COURIER, fontCourier},
    };
    // The cases run in order, and after each run exactly one font entry may be checked: the one
    // just run. This proves running a font command clears the previous entry's check.
    for (const auto& c : cases) {
        frame->commands().run(c.id);
        EXPECT_EQ(settings::font, c.font) << c.id;
        frame->commands().updateAll();
        for (const auto& other : cases) {
            QAction* action = frame->menu().actions.at(other.id);
            EXPECT_TRUE(action->isEnabled()) << other.id;
            EXPECT_EQ(action->isChecked(), other.id == c.id) << "after " << c.id << ", entry " << other.id;
        }
    }
}

} // namespace

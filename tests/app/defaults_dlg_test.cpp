// The Settings dialog offscreen: what each control shows and writes, the
// extension and number rules, the association boxes against a user's
// folders in a temporary tree, Cancel, and the command in a window.

#include "app/defaults_dlg.h"
#include "app/main_frame.h"
#include "app/tracora_app.h"

#include "analysis/genetic_code_list.h"
#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/profile_store.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"
#include "view/trace_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Every setting as it would be saved, to see that nothing moved.
QByteArray savedSettings()
{
    // Writes every setting through `CProfileStore` into a fresh temporary folder. The inner block
    // ends the store before the file is read back. It returns empty bytes if the file cannot be
    // opened, and two equal results mean equal saved settings.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.conf"));
    {
        CProfileStore store(path);
        SaveSettings(store);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks reach a check box only once it has its place on the screen.
void showNow(QWidget& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// A click on the box or round button itself: a click on the far side of
// a stretched button misses it, as it would for a user.
void clickMark(QAbstractButton* button)
{
    // The click lands 6 pixels from the left at half height. For example, a 20-pixel-tall box is
    // clicked at (6,10).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Selecting all and pressing Delete, then typing key by key, sends the text through the edit's
// validator and length limit. Rejected characters therefore never appear, as they would not for a
// user.
void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A user's folders in a temporary tree, with this program's desktop file.
struct TemporaryXdg {
    // Builds data, config, system and etc folders under the temporary root and writes a small
    // shell script as the program. The file types are then registered for that script in this tree
    // only. `ours` is true when the tree's default application for the extension's MIME type is
    // `desktopFileId`.
    TemporaryXdg()
    {
        xdg.dataHome = root.filePath(QStringLiteral("data"));
        xdg.configHome = root.filePath(QStringLiteral("config"));
        xdg.dataDirs = {root.filePath(QStringLiteral("system"))};
        xdg.configDirs = {root.filePath(QStringLiteral("etc"))};
        const QString program = root.filePath(QStringLiteral("bin/tracora"));
        QDir().mkpath(QFileInfo(program).absolutePath());
        QFile file(program);
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\n");
        registerFileTypes(xdg, program);
    }
    bool ours(const QString& extension) const
    {
        return defaultApplication(xdg, traceMimeType(extension)) == desktopFileId;
    }
    // `root` is declared before `xdg`, so `xdg` is destroyed first and the temporary tree is
    // removed last.
    QTemporaryDir root;
    XdgFolders xdg;
};

class DefaultsDialog : public ::testing::Test {
protected:
    // Resetting on both sides gives each test default settings and leaves defaults behind. Each
    // test also gets its own `folders` tree.
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }

    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    TemporaryXdg folders;
};

TEST_F(DefaultsDialog, TranslationButtonsShowTheStoredModeAndStoreTheChosenOne)
{
    // `mode` and `autoFrame` are what is stored. `button` and `frameEntry` are what the dialog
    // must show for them, and what the test clicks to store them again.
    struct Case {
        const char* name;
        TranslationMode mode;
        bool autoFrame;
        TranslationChoice button;
        int frameEntry;
    };
    const Case cases[] = {
        {"none", TranslationMode::None, false, TranslationChoice::none, 0},
        {"one line", TranslationMode::OneLine, false, TranslationChoice::oneLine, 0},
        {"three lines", TranslationMode::ThreeLines, false, TranslationChoice::threeLines, 0},
        {"frame 1", TranslationMode::Frame1, false, TranslationChoice::frame, 0},
        {"frame 2", TranslationMode::Frame2, false, TranslationChoice::frame, 1},
        {"frame 3", TranslationMode::Frame3, false, TranslationChoice::frame, 2},
        {"longest ORF", TranslationMode::Frame1, true, TranslationChoice::frame, longestOrfEntry},
        {"one line wins over auto frame", TranslationMode::OneLine, true, TranslationChoice::oneLine, 0},
    };
    for (const Case& c : cases) {
        // Shown: the stored mode selects its button and frame entry.
        settings::translationMode = c.mode;
        settings::autoFrame = c.autoFrame;
        CDefaultsDialog shown;
        showNow(shown);
        EXPECT_TRUE(shown.translationButton(c.button)->isChecked()) << c.name;
        if (c.button == TranslationChoice::frame) {
            EXPECT_EQ(shown.frameList()->currentIndex(), c.frameEntry) << c.name;
        }

        // Chosen: starting from another mode, the clicks store the case's
        // mode; "Auto Frame" stays on only for "Longest ORF".
        settings::translationMode = c.button == TranslationChoice::none ? TranslationMode::ThreeLines
                                                                         : TranslationMode::None;
        // Auto Frame starts as the opposite of the case's outcome: true for every case except
        // Longest ORF. For example, "frame 2" starts with it on and must end with it off.
        settings::autoFrame = c.button != TranslationChoice::frame || c.frameEntry != longestOrfEntry;
        CDefaultsDialog chosen;
        showNow(chosen);
        clickMark(chosen.translationButton(c.button));
        chosen.frameList()->setCurrentIndex(c.frameEntry);
        chosen.storeSettings(folders.xdg);
        EXPECT_EQ(settings::autoFrame, c.button == TranslationChoice::frame && c.frameEntry == longestOrfEntry)
            << c.name;
        // For the frame button, entry n maps to Frame1 plus n % 3. For example, entry 1 gives
        // Frame2, and the Longest ORF entry goes through the same formula.
        const TranslationMode expected = c.button == TranslationChoice::oneLine      ? TranslationMode::OneLine
                                         : c.button == TranslationChoice::threeLines ? TranslationMode::ThreeLines
                                         : c.button == TranslationChoice::none
                                             ? TranslationMode::None
                                             : TranslationMode(int(TranslationMode::Frame1) + c.frameEntry % 3);
        EXPECT_EQ(settings::translationMode, expected) << c.name;
    }
}

TEST_F(DefaultsDialog, EachCheckBoxShowsAndWritesItsSetting)
{
    struct Case {
        const char* label;
        // A `std::function` can hold a member-function pointer, so each case names its accessor
        // directly and calls it with the dialog.
        std::function<QCheckBox*(CDefaultsDialog&)> box;
        bool* setting;
    };
    const Case cases[] = {
        {"Show original sequence", &CDefaultsDialog::originalBox, &settings::originalSequence},
        {"Auto Y Zoom", &CDefaultsDialog::autoYZoomBox, &settings::autoYZoom},
        {"Enable base dragging", &CDefaultsDialog::dragBox, &settings::enableDrag},
        {"Ignore internal sequence name", &CDefaultsDialog::ignoreNameBox, &settings::ignoreName},
        {"Trim vector sequences if found", &CDefaultsDialog::vectorTrimBox, &settings::openCutoff},
        {"Trim until average quality of", &CDefaultsDialog::qualityTrimBox, &settings::openTrimQuality},
        {"If untrimmed then trim", &CDefaultsDialog::fixedTrimBox, &settings::openTrim5Opt},
    };
    for (const Case& c : cases) {
        // Both starting values are tried, so each box is shown and flipped in both directions.
        for (const bool initial : {false, true}) {
            // Resetting on every pass keeps earlier flips from piling up in the snapshot.
            ResetSettings();
            *c.setting = initial;
            const QByteArray before = savedSettings();
            CDefaultsDialog dialog;
            showNow(dialog);
            QCheckBox* box = c.box(dialog);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.label));
            EXPECT_EQ(box->isChecked(), initial) << c.label;
            clickMark(box);
            dialog.storeSettings(folders.xdg);
            EXPECT_EQ(*c.setting, !initial) << c.label;
            *c.setting = initial;
            EXPECT_EQ(savedSettings(), before) << c.label << " wrote another setting too";
        }
    }
}

TEST_F(DefaultsDialog, ExtensionsAreShownWithTheirDotAndStoredWithOne)
{
    CDefaultsDialog dialog;
    const char* const labels[] = {"Line", "Formatted", "FASTA", "FASTQ", "EMBL", "GenBank", "GCG RSF"};
    // The group box is found as the parent of the first extension edit.
    auto* group = qobject_cast<QGroupBox*>(dialog.extensionEdit(0)->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Default Filename Extensions"));
    for (int i = 0; i < sequenceFormatCount; ++i) {
        EXPECT_EQ(dialog.extensionEdit(i)->text(), settings::exportExtensions[size_t(i)]);
        EXPECT_TRUE(dialog.extensionEdit(i)->text().startsWith(QLatin1Char('.'))) << labels[i];
    }
    const struct {
        int format;
        const char* typed;
        const char* stored;
    } cases[] = {
        {0, "fa", ".fa"},
        {1, ".fa", ".fa"},
        {2, "abcdefgh", ".abcdef"}, // the box takes seven letters, the dot leaves room for six
        {3, ".abcdefgh", ".abcdef"},
        {4, "..x", "..x"},          // only one typed dot is taken away
        {5, "", "."},
    };
    // All six cases are typed first and stored once, so one `storeSettings` call must handle every
    // rule together.
    for (const auto& c : cases)
        retype(dialog.extensionEdit(c.format), QString::fromLatin1(c.typed));
    // The box keeps at most seven of the eight letters, and storing adds a dot and keeps six of
    // them: "abcdefgh" shows as "abcdefg" and is stored as ".abcdef".
    EXPECT_EQ(dialog.extensionEdit(2)->text(), QStringLiteral("abcdefg")) << "at most seven characters";
    dialog.storeSettings(folders.xdg);
    for (const auto& c : cases)
        EXPECT_EQ(settings::exportExtensions[size_t(c.format)], QString::fromLatin1(c.stored)) << c.typed;
    EXPECT_EQ(settings::exportExtensions[6], QStringLiteral(".rsf")) << "an untouched box keeps its extension";
}

TEST_F(DefaultsDialog, NumberBoxesTakeDigitsAndTheFixedTrimBoxesHideZero)
{
    settings::exportWindow = 10;
    settings::exportMinQ = 15;
    // Zero is stored for the 5' trim so the empty-box display of 0 can be checked.
    settings::exportTrim5 = 0;
    settings::exportLength = 500;
    CDefaultsDialog dialog;
    EXPECT_EQ(dialog.qualityWindowEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.minQualityEdit()->text(), QStringLiteral("15"));
    EXPECT_EQ(dialog.trim5Edit()->text(), QString()) << "0 shows as an empty box";
    EXPECT_EQ(dialog.lengthEdit()->text(), QStringLiteral("500"));

    // Each edit tests one rule. "2x0" becomes "20", "-25" becomes "25", eleven digits keep their
    // first nine, and an empty length box is read back as 0.
    retype(dialog.qualityWindowEdit(), QStringLiteral("2x0"));
    retype(dialog.minQualityEdit(), QStringLiteral("-25"));
    retype(dialog.trim5Edit(), QStringLiteral("12345678901"));
    retype(dialog.lengthEdit(), QString());
    EXPECT_EQ(dialog.qualityWindowEdit()->text(), QStringLiteral("20")) << "letters are refused";
    EXPECT_EQ(dialog.minQualityEdit()->text(), QStringLiteral("25")) << "no sign: the numbers are unsigned";
    EXPECT_EQ(dialog.trim5Edit()->text(), QStringLiteral("123456789")) << "nine digits at most";
    dialog.storeSettings(folders.xdg);
    EXPECT_EQ(settings::exportWindow, 20);
    EXPECT_EQ(settings::exportMinQ, 25);
    EXPECT_EQ(settings::exportTrim5, 123456789);
    EXPECT_EQ(settings::exportLength, 0) << "an empty box is 0";
}

TEST_F(DefaultsDialog, GeneticCodeListSelectsTheStoredCodeAndStoresTheChosenOne)
{
    std::vector<CGeneticCode> codes;
    for (const char* name : {"First", "Second", "Third"})
        codes.push_back(*parseGeneticCodeLine(QString::fromLatin1(name) + QStringLiteral(
            "; FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG")));
    setApplicationGeneticCodes(CGeneticCodeList(codes));
    // Index 1 is stored, so the second entry must start selected.
    settings::geneticCode = 1;
    {
        CDefaultsDialog dialog;
        showNow(dialog);
        QListWidget* list = dialog.geneticCodeList();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("Third"));
        EXPECT_TRUE(list->item(1)->isSelected());
        // A real click at the centre of the third item's rectangle in the viewport, so selection
        // goes through the list as a user's would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        dialog.storeSettings(folders.xdg);
        EXPECT_EQ(settings::geneticCode, 2);
    }
    {
        CDefaultsDialog dialog;
        // With no row selected, storing keeps the 2 written by the first dialog.
        dialog.geneticCodeList()->clearSelection();
        dialog.storeSettings(folders.xdg);
        EXPECT_EQ(settings::geneticCode, 2) << "nothing selected leaves the code";
    }
    // The app-wide list is replaced with an empty one, so later tests do not see these three
    // codes.
    setApplicationGeneticCodes(CGeneticCodeList());
}

TEST_F(DefaultsDialog, AssociationBoxesAssociateOrGiveBackTheirTypes)
{
    const char* const labels[] = {".ab1 (ABI)", ".scf (Staden) *", ".ztr (Staden)"};
    // From the expected values, box 0 stands for bit 1 (.ab1), box 1 for bit 2 (.scf) and box 2
    // for bit 8 (.ztr). Checking the first and third gives 1 | 8 = 9.
    settings::filesAssocs = 0;
    {
        CDefaultsDialog dialog;
        showNow(dialog);
        for (int i = 0; i < associationBoxCount; ++i) {
            EXPECT_EQ(dialog.associationBox(i)->text(), QString::fromLatin1(labels[i]));
            EXPECT_FALSE(dialog.associationBox(i)->isChecked());
        }
        clickMark(dialog.associationBox(0));
        clickMark(dialog.associationBox(2));
        // `storeSettings` returns true when a default program changed, which is the signal to
        // notify the shell.
        EXPECT_TRUE(dialog.storeSettings(folders.xdg)) << "the shell must hear of it";
    }
    EXPECT_TRUE(folders.ours(QStringLiteral(".ab1")));
    EXPECT_FALSE(folders.ours(QStringLiteral(".scf")));
    EXPECT_TRUE(folders.ours(QStringLiteral(".ztr")));
    EXPECT_EQ(settings::filesAssocs, 1 | 8);

    // Reopened, the boxes follow the setting; the other way round now.
    {
        CDefaultsDialog dialog;
        showNow(dialog);
        EXPECT_TRUE(dialog.associationBox(0)->isChecked());
        EXPECT_FALSE(dialog.associationBox(1)->isChecked());
        EXPECT_TRUE(dialog.associationBox(2)->isChecked());
        for (int i = 0; i < associationBoxCount; ++i)
            clickMark(dialog.associationBox(i));
        EXPECT_TRUE(dialog.storeSettings(folders.xdg));
    }
    EXPECT_FALSE(folders.ours(QStringLiteral(".ab1")));
    EXPECT_TRUE(folders.ours(QStringLiteral(".scf")));
    EXPECT_FALSE(folders.ours(QStringLiteral(".ztr")));
    EXPECT_EQ(settings::filesAssocs, 2);

    // Unchanged boxes change no default program: nothing to tell the shell.
    CDefaultsDialog unchanged;
    EXPECT_FALSE(unchanged.storeSettings(folders.xdg));
    EXPECT_EQ(settings::filesAssocs, 2);
}

TEST_F(DefaultsDialog, ForcedFormTakesATypeFromAnotherProgram)
{
    // A system-wide mimeapps.list in the first config dir names another program's desktop file as
    // the default for .ab1. Checking box 0 must still make .ab1 ours in the user's tree.
    const QString list = folders.xdg.configDirs[0] + QStringLiteral("/mimeapps.list");
    QDir().mkpath(folders.xdg.configDirs[0]);
    QDir().mkpath(folders.xdg.dataDirs[0] + QStringLiteral("/applications"));
    QFile other(folders.xdg.dataDirs[0] + QStringLiteral("/applications/other.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
    other.close();
    QFile system(list);
    ASSERT_TRUE(system.open(QIODevice::WriteOnly));
    system.write(QStringLiteral("[Default Applications]\n%1=other.desktop;\n")
                     .arg(traceMimeType(QStringLiteral(".ab1"))).toUtf8());
    system.close();
    settings::filesAssocs = 0;
    CDefaultsDialog dialog;
    showNow(dialog);
    clickMark(dialog.associationBox(0));
    dialog.storeSettings(folders.xdg);
    EXPECT_TRUE(folders.ours(QStringLiteral(".ab1")));
    EXPECT_EQ(settings::filesAssocs, 1);
}

// Points the user's folders at a temporary tree while it lives, so the
// command's association boxes never reach the real ones.
struct ScopedXdgEnvironment {
    // Each `set` records the old value, or its absence, before overwriting. The destructor then
    // restores or unsets every variable, so the process environment is left as it was. The dir
    // lists are joined with ':' as XDG lists are.
    explicit ScopedXdgEnvironment(const XdgFolders& xdg)
    {
        set("XDG_DATA_HOME", xdg.dataHome);
        set("XDG_CONFIG_HOME", xdg.configHome);
        set("XDG_DATA_DIRS", xdg.dataDirs.join(QLatin1Char(':')));
        set("XDG_CONFIG_DIRS", xdg.configDirs.join(QLatin1Char(':')));
    }
    ~ScopedXdgEnvironment()
    {
        for (const auto& [name, value] : saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    void set(const char* name, const QString& value)
    {
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toLocal8Bit());
    }
    // The names are string literals, so the stored `const char*` pointers stay valid for the
    // guard's whole life.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

// The Settings command in a window showing a trace.
class SettingsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test is skipped when the shared trace files are not available. Otherwise the window
        // is opened on 310.ab1 with settings reset to defaults.
        SKIP_WITHOUT_SHARED_TRACES();
        ResetSettings();
        // No type is ours and no box is checked: OK changes no default
        // program, so no shell tool is started.
        settings::filesAssocs = 0;
        app = std::make_unique<CTracoraApp>();
        frame = app->OpenDocumentWindow(sharedTracePath(QStringLiteral("310.ab1")), false, true, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    void TearDown() override
    {
        for (CMainFrame* window : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete window;
        app.reset();
        ResetSettings();
    }
    // Runs Settings; answer acts on the dialog once it shows.
    void runSettings(const std::function<void(CDefaultsDialog&)>& answer)
    {
        bool answered = false;
        // As in the colours fixture, the zero timer is armed before `run`, which does not return
        // until the modal dialog closes. The answer therefore runs inside the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDefaultsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        frame->commands().run(ID_OPTIONS_SETTINGS);
        EXPECT_TRUE(answered) << "the dialog did not open";
    }

    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    // `folders` is declared before `useFolders`, so the environment points at a tree that already
    // exists. Both exist before SetUp creates the app.
    TemporaryXdg folders;
    ScopedXdgEnvironment useFolders{folders.xdg};
    std::unique_ptr<CTracoraApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(SettingsCommand, OkShowsTheNewDisplaySettingsInTheWindow)
{
    // The genetic code starts at index 0, so choosing the last entry is a change whenever the list
    // has more than one code.
    settings::geneticCode = 0;
    frame->commands().updateAll();
    EXPECT_TRUE(frame->menu().actions.at(ID_OPTIONS_SETTINGS)->isEnabled());
    runSettings([](CDefaultsDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
        clickMark(dialog.translationButton(TranslationChoice::threeLines));
        clickMark(dialog.originalBox());
        dialog.geneticCodeList()->setCurrentRow(dialog.geneticCodeList()->count() - 1);
        dialog.accept();
    });
    EXPECT_EQ(settings::translationMode, TranslationMode::ThreeLines);
    EXPECT_EQ(frame->view()->state().translationMode, TranslationMode::ThreeLines);
    EXPECT_TRUE(frame->view()->state().showOriginal);
    // The open document's record takes the newly stored code, which is the last index of the app's
    // list.
    EXPECT_EQ(frame->document().record().geneticCode, applicationGeneticCodes().size() - 1);
    // No association box was touched, so OK must leave the associations unset and .ab1 not ours.
    EXPECT_EQ(settings::filesAssocs, 0);
    EXPECT_FALSE(folders.ours(QStringLiteral(".ab1")));
}

TEST_F(SettingsCommand, CancelChangesNothing)
{
    const QByteArray before = savedSettings();
    const int32_t code = frame->document().record().geneticCode;
    runSettings([](CDefaultsDialog& dialog) {
        clickMark(dialog.translationButton(TranslationChoice::oneLine));
        // Every check box is clicked, the association boxes included, and every edit is given "7",
        // so Cancel is tested against changes to all of them.
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            clickMark(box);
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            retype(edit, QStringLiteral("7"));
        dialog.geneticCodeList()->setCurrentRow(dialog.geneticCodeList()->count() - 1);
        dialog.reject();
    });
    EXPECT_EQ(savedSettings(), before);
    // The association boxes were checked by the clicks above, so none of their types may be ours
    // after reject.
    for (const QString& extension : associationExtensions)
        EXPECT_FALSE(folders.ours(extension)) << qPrintable(extension) << ": the checked box was cancelled";
    EXPECT_EQ(frame->document().record().geneticCode, code);
    EXPECT_EQ(frame->view()->state().translationMode, settings::translationMode);
}

TEST_F(SettingsCommand, ASecondRequestBringsTheOpenDialogForward)
{
    int dialogs = 0;
    runSettings([&](CDefaultsDialog& dialog) {
        // The second Settings run happens while the first dialog is open. The count below then
        // looks at every visible Settings dialog among the top-level widgets.
        frame->commands().run(ID_OPTIONS_SETTINGS);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<CDefaultsDialog*>(widget) && widget->isVisible())
                ++dialogs;
        dialog.reject();
    });
    EXPECT_EQ(dialogs, 1);
}

} // namespace

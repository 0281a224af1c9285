// The Print and Print Preview commands of the view: the print dialog's
// options page, printing on a PDF printer and the preview hook.
#include "platform/command_ids.h"
#include "view/print_job.h"
#include "view/print_options_tab.h"
#include "view/printer_output.h"
#include "modal_dialogs.h"
#include "view_editing_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

namespace {

// The seven print options in the order storeInSettings writes them, so a braced list sets window
// zoom, X zoom, Y zoom, fit, bold, wide margins and trims in turn.
struct PrintSettings {
    bool windowZoom;
    int32_t xZoom;
    int32_t yZoom;
    bool fit;
    bool bold;
    bool wideMargins;
    bool useTrims;
};

// Writes each option into its settings global; a PrintOptionsTab built afterwards opens with these
// values.
void storeInSettings(const PrintSettings& values)
{
    settings::printWindowZoom = values.windowZoom;
    settings::printXZoom = values.xZoom;
    settings::printYZoom = values.yZoom;
    settings::printFit = values.fit;
    settings::printBold = values.bold;
    settings::largeMargin = values.wideMargins;
    settings::printCutoffs = values.useTrims;
}

// Finds a child by object name and throws with that name when it is missing, so a renamed control
// fails the test with its name rather than through a null pointer.
template <class Widget>
Widget& child(QWidget& parent, const char* name)
{
    auto* widget = parent.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        throw std::runtime_error(name);
    return *widget;
}

// Three setups: window zoom with every box off, set zoom 250 by 40 with every box on, and set zoom
// 5 by 300 with only bold and trims.
const PrintSettings settingCases[] = {
    {true, 100, 100, false, false, false, false},
    {false, 250, 40, true, true, true, true},
    {false, 5, 300, false, true, false, true},
};

// Each setting shows in its control, and the X zoom box is disabled exactly when fit is checked.
TEST(PrintOptionsTabTest, OpensWithTheSavedOptions)
{
    for (const PrintSettings& values : settingCases) {
        storeInSettings(values);
        PrintOptionsTab tab;
        EXPECT_EQ(child<QRadioButton>(tab, "windowZoom").isChecked(), values.windowZoom);
        EXPECT_EQ(child<QRadioButton>(tab, "setZoom").isChecked(), !values.windowZoom);
        EXPECT_EQ(child<QSpinBox>(tab, "xZoom").value(), values.xZoom);
        EXPECT_EQ(child<QSpinBox>(tab, "yZoom").value(), values.yZoom);
        EXPECT_EQ(child<QCheckBox>(tab, "fit").isChecked(), values.fit);
        EXPECT_EQ(child<QSpinBox>(tab, "xZoom").isEnabled(), !values.fit) << "X box off while fitting";
        EXPECT_EQ(child<QCheckBox>(tab, "bold").isChecked(), values.bold);
        EXPECT_EQ(child<QCheckBox>(tab, "wideMargins").isChecked(), values.wideMargins);
        EXPECT_EQ(child<QCheckBox>(tab, "useTrims").isChecked(), values.useTrims);
    }
}

TEST(PrintOptionsTabTest, WritesTheBoxesBackIntoTheSettings)
{
    for (const PrintSettings& values : settingCases) {
        // The settings start opposite to the case, with 77 by 88 for the zooms, so every value
        // checked below has to come from the boxes.
        storeInSettings({!values.windowZoom, 77, 88, !values.fit, !values.bold, !values.wideMargins, !values.useTrims});
        PrintOptionsTab tab;
        child<QRadioButton>(tab, values.windowZoom ? "windowZoom" : "setZoom").setChecked(true);
        child<QSpinBox>(tab, "xZoom").setValue(values.xZoom);
        child<QSpinBox>(tab, "yZoom").setValue(values.yZoom);
        child<QCheckBox>(tab, "fit").setChecked(values.fit);
        child<QCheckBox>(tab, "bold").setChecked(values.bold);
        child<QCheckBox>(tab, "wideMargins").setChecked(values.wideMargins);
        child<QCheckBox>(tab, "useTrims").setChecked(values.useTrims);
        tab.storeSettings();
        EXPECT_EQ(settings::printWindowZoom, values.windowZoom);
        EXPECT_EQ(settings::printXZoom, values.xZoom);
        EXPECT_EQ(settings::printYZoom, values.yZoom);
        EXPECT_EQ(settings::printFit, values.fit);
        EXPECT_EQ(settings::printBold, values.bold);
        EXPECT_EQ(settings::largeMargin, values.wideMargins);
        EXPECT_EQ(settings::printCutoffs, values.useTrims);
    }
}

// Fit acts at once: toggling it disables or enables the X box and writes settings::printFit
// without storeSettings.
TEST(PrintOptionsTabTest, FittingDisablesTheXBoxAndSetsPrintFitAtOnce)
{
    storeInSettings(settingCases[0]);
    PrintOptionsTab tab;
    auto& fit = child<QCheckBox>(tab, "fit");
    auto& xZoom = child<QSpinBox>(tab, "xZoom");
    fit.setChecked(true);
    EXPECT_FALSE(xZoom.isEnabled());
    EXPECT_TRUE(settings::printFit);
    fit.setChecked(false);
    EXPECT_TRUE(xZoom.isEnabled());
    EXPECT_FALSE(settings::printFit);
}

// Counts page objects in the PDF's raw text: the lookahead keeps /Type /Pages, the page tree, from
// counting, and \s* allows any spacing; an unreadable file gives -1.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Prints to a PDF file in a temporary directory at high resolution; dir and printer are members,
// built before SetUp runs.
class PrintCommandTest : public ViewEditingTest {
protected:
    void SetUp() override
    {
        ViewEditingTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        // Set Zoom at 4000 %: the 400 samples need several pages.
        storeInSettings({false, 4000, 100, false, false, false, false});
    }
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

// Printing the view must write as many pages as beginPrinting computes for its print job, and that
// is more than one.
TEST_F(PrintCommandTest, PrintsEveryPageOfTheLayout)
{
    const int32_t pages = beginPrinting(view->printJob(), printer).pageCount;
    ASSERT_GT(pages, 1);
    ASSERT_TRUE(view->print(printer));
    EXPECT_EQ(pdfPageCount(printer.outputFileName()), pages);
}

TEST_F(PrintCommandTest, FittingPrintsOnePage)
{
    settings::printFit = true;
    ASSERT_TRUE(view->print(printer));
    EXPECT_EQ(pdfPageCount(printer.outputFileName()), 1);
}

// printedPages clamps the range asked for to the printout: 2 to 2 stays, 2 to 1000 ends at the
// last page and 0 to 0 means every page; printing 2 to 2 then writes a single page.
TEST_F(PrintCommandTest, PrintsTheChosenRangeWithinThePrintout)
{
    const int32_t pages = beginPrinting(view->printJob(), printer).pageCount;
    struct Case {
        int from;
        int to;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {{2, 2, 2, 2}, {2, 1000, 2, pages}, {0, 0, 1, pages}};
    for (const Case& c : cases) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(c.from, c.to);
        const PageSpan span = printedPages(printer, pages);
        EXPECT_EQ(span.first, c.first) << c.from << "-" << c.to;
        EXPECT_EQ(span.last, c.last) << c.from << "-" << c.to;
    }
    printer.setFromTo(2, 2);
    ASSERT_TRUE(view->print(printer));
    EXPECT_EQ(pdfPageCount(printer.outputFileName()), 1);
}

// With window zoom the print job carries the view's X zoom, so doubling it must raise the print
// zoom by more than half.
TEST_F(PrintCommandTest, WindowZoomPrintsWithTheViewsOwnZoom)
{
    settings::printWindowZoom = true;
    const int32_t narrow = beginPrinting(view->printJob(), printer).printXZoom;
    view->SetXZoom(view->state().xZoom * 2);
    EXPECT_EQ(view->printJob().state.xZoom, view->state().xZoom);
    EXPECT_GT(beginPrinting(view->printJob(), printer).printXZoom, narrow * 3 / 2);
}

// The handler is queued before the command because the command blocks in the modal print dialog;
// it reads the dialog while it runs and rejects it so the command returns.
TEST_F(PrintCommandTest, PrintDialogCarriesTheOptionsAndThePageRange)
{
    QPrinter highResolution(QPrinter::HighResolution);
    const int32_t pages = beginPrinting(view->printJob(), highResolution).pageCount;
    bool hasOptions = false;
    int maxPage = 0;
    whenDialogOpens([&](QDialog& dialog) {
        // The options page has no meta-object of its own, so it is found by
        // its controls: findChild<PrintOptionsTab*> would take any widget.
        hasOptions = dialog.findChild<QCheckBox*>(QStringLiteral("fit")) != nullptr &&
                     dialog.findChild<QSpinBox*>(QStringLiteral("xZoom")) != nullptr;
        // A dialog that is not a QPrintDialog leaves maxPage at 0.
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
            maxPage = print->maxPage();
        dialog.reject();
    });
    const CommandRoute route{view.get(), &doc};
    ASSERT_TRUE(runCommand(route, ID_FILE_PRINT));
    EXPECT_TRUE(hasOptions);
    EXPECT_EQ(maxPage, pages);
}

// The hook gets true on entering the preview and false on leaving, so only true is seen while the
// dialog is open.
TEST_F(PrintCommandTest, PreviewHookEntersAndLeavesThePreview)
{
    std::vector<bool> calls;
    view->setPrintPreviewHook([&calls](bool preview) { calls.push_back(preview); });
    std::vector<bool> whileOpen;
    bool previewOpened = false;
    whenDialogOpens([&](QDialog& dialog) {
        previewOpened = dialog.inherits("QPrintPreviewDialog");
        whileOpen = calls;
        dialog.reject();
    });
    const CommandRoute route{view.get(), &doc};
    ASSERT_TRUE(runCommand(route, ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(previewOpened);
    EXPECT_EQ(whileOpen, std::vector<bool>{true});
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

} // namespace

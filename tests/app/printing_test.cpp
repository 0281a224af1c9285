// Printing from the windowed shell: Print Setup keeping its options and
// printer, the print verbs /p and /pt, and Batch Print through its window,
// all printing into PDF files read back with pdfinfo and pdftotext.
#include "app/batch_print.h"
#include "app/batch_print_dlg.h"
#include "app/main_frame.h"
#include "app/open_files.h"
#include "app/print_verbs.h"
#include "app/tracora_app.h"

#include "analysis/genetic_code_list.h"
#include "batch/command_line.h"
#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"
#include "view/print_setup_record.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Returns the tool's standard output, or an empty string if it did not finish within 60 seconds or
// exited non-zero; callers treat empty as failure.
QString runTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only checks that pdfinfo -v finishes within 10 seconds; if the program can't start,
// waitForFinished returns false.
bool havePopplerTools()
{
    QProcess probe;
    probe.start(QStringLiteral("pdfinfo"), {QStringLiteral("-v")});
    return probe.waitForFinished(10000);
}

// Reads the count from a line like "Pages:          3", giving 3; gives -1 when pdfinfo failed or
// printed no such line.
int pdfPages(const QString& path)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(runTool(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString& path)
{
    // "-" as the output file makes pdftotext write to standard output, which runTool returns.
    return runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

// Answers the next modal dialog from inside its event loop; `answered`
// tells whether it ever opened.
template <class Dialog>
void answerDialog(bool& answered, std::function<void(Dialog&)> act)
{
    // The zero-delay timer fires inside the modal dialog's own event loop. If the active modal
    // widget is not a Dialog then, act never runs and answered stays false. answered is captured
    // by reference, so it must outlive the dialog call.
    QTimer::singleShot(0, [&answered, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            answered = true;
            act(*dialog);
        }
    });
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips the test when the shared traces or the poppler tools are missing.
        SKIP_WITHOUT_SHARED_TRACES();
        if (!havePopplerTools())
            GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
        ASSERT_TRUE(dir.isValid());
        setApplicationGeneticCodes(loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)}));
        // The print settings are global and persist between tests, so they are reset here;
        // openType 4 is the filter the Batch Print dialog test expects at first.
        settings::printFit = true;
        settings::printBold = false;
        settings::printCutoffs = false;
        settings::openType = 4;
        // The app is made last, after the genetic codes and settings are in place.
        app = std::make_unique<CTracoraApp>();
    }
    void TearDown() override
    {
        // Iterates over a copy of the list, so deleting frames can't disturb the iteration; frames
        // go before the app.
        for (CMainFrame* frame : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete frame;
        app.reset();
    }
    QString copy(const QString& shared, const QString& as)
    {
        // Copies a shared trace into the temporary folder under a chosen name, so printouts show
        // that name in their "File:" line.
        return copySharedTrace(shared, dir.filePath(as));
    }
    QString garbage(const QString& as)
    {
        // A file with a trace name but plain text contents, for the unreadable-file path.
        const QString target = dir.filePath(as);
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no chromatogram at all");
        return target;
    }
    // A copy of 310.ab1 saved reverse-complemented.
    QString reversedCopy(const QString& as)
    {
        CTraceFile doc;
        EXPECT_TRUE(doc.OpenFile(copy(QStringLiteral("310.ab1"), QStringLiteral("tmp-") + as)));
        // Reverse-complemented in memory, then saved under the new name; the temporary copy is
        // left as it was.
        doc.ReverseComplementRecord();
        const QString target = dir.filePath(as);
        EXPECT_TRUE(doc.DoSave(target, false));
        return target;
    }
    CMainFrame* firstWindow()
    {
        // Opens 3730.ab1 as first.ab1 in a window.
        CMainFrame* frame =
            app->OpenDocumentWindow(copy(QStringLiteral("3730.ab1"), QStringLiteral("first.ab1")), false, true, nullptr);
        EXPECT_NE(frame, nullptr);
        return frame;
    }

    QTemporaryDir dir;
    // Records messages instead of showing them; useScripted installs it for the fixture's
    // lifetime. Members are destroyed in reverse order, so app goes before the services it uses,
    // and the folder goes last.
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    std::unique_ptr<CTracoraApp> app;
};

TEST_F(PrintingTest, PrintSetupWritesTheOptionsAndKeepsThePrinterForLaterPrinting)
{
    CMainFrame* frame = firstWindow();
    ASSERT_NE(frame, nullptr);
    const QString pdf = dir.filePath(QStringLiteral("setup.pdf"));
    // Fit starts off, so checking it in the dialog shows up as a change.
    settings::printFit = false;
    bool answered = false;
    answerDialog<QPrintDialog>(answered, [&](QPrintDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Setup"));
        auto* trims = dialog.findChild<QCheckBox*>(QStringLiteral("useTrims"));
        auto* bold = dialog.findChild<QCheckBox*>(QStringLiteral("bold"));
        auto* fit = dialog.findChild<QCheckBox*>(QStringLiteral("fit"));
        auto* yZoom = dialog.findChild<QSpinBox*>(QStringLiteral("yZoom"));
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        // A missing child fails the test and rejects the dialog, so its loop ends rather than
        // waiting.
        if (!trims || !bold || !fit || !yZoom || !file) {
            ADD_FAILURE() << "the dialog lacks the program's options or the file box";
            dialog.reject();
            return;
        }
        EXPECT_EQ(trims->text(), QStringLiteral("Use &Trims"));
        bold->setChecked(true);
        fit->setChecked(true);
        yZoom->setValue(150);
        file->setText(pdf);
        dialog.accept();
    });
    // run returns whether a target handled the command.
    ASSERT_TRUE(frame->commands().run(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(answered);
    EXPECT_TRUE(settings::printBold);
    EXPECT_TRUE(settings::printFit);
    EXPECT_EQ(settings::printYZoom, 150);
    // The chosen file is kept in the application's print setup as the destination.
    EXPECT_EQ(app->printSetup().destination(), pdf);

    // Cancelled, it changes nothing; it opens on the printer kept.
    answered = false;
    QString shownFile;
    answerDialog<QPrintDialog>(answered, [&](QPrintDialog& dialog) {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            shownFile = file->text();
        if (auto* bold = dialog.findChild<QCheckBox*>(QStringLiteral("bold")))
            bold->setChecked(false);
        dialog.reject();
    });
    frame->commands().run(ID_FILE_PRINT_SETUP);
    ASSERT_TRUE(answered);
    EXPECT_EQ(shownFile, pdf);
    EXPECT_TRUE(settings::printBold);
    EXPECT_EQ(app->printSetup().destination(), pdf);

    // The print dialog opens on it too.
    answered = false;
    shownFile.clear();
    answerDialog<QPrintDialog>(answered, [&](QPrintDialog& dialog) {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            shownFile = file->text();
        dialog.reject();
    });
    frame->commands().run(ID_FILE_PRINT);
    ASSERT_TRUE(answered);
    EXPECT_EQ(shownFile, pdf);

    // Printing without a dialog goes to the printer kept.
    ASSERT_TRUE(frame->commands().run(ID_FILE_PRINT_DIRECT));
    // printFit was set to true by the dialog, so the trace fits on one page.
    EXPECT_EQ(pdfPages(pdf), 1) << "fitted to one page";
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("File: first.ab1")));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintingTest, PrintVerbsPrintWithoutADialogAndCloseTheWindow)
{
    // 100 % zoom without fitting, so each trace spans several pages.
    settings::printFit = false;
    settings::printWindowZoom = false;
    settings::printXZoom = 100;
    settings::printYZoom = 100;
    const QString trace = copy(QStringLiteral("310.ab1"), QStringLiteral("copy.ab1"));
    const QString toFile = dir.filePath(QStringLiteral("pt.pdf"));
    const QString fromEnvironment = dir.filePath(QStringLiteral("p.pdf"));
    struct Case {
        const char* name;
        QStringList words;
        QString printerVariable; // $PRINTER for the run
        QString pdf;
    };
    // /pt takes the file and then the printer, driver and port words; here the printer word is a
    // PDF path. /p takes only the file and prints on $PRINTER.
    const Case cases[] = {
        {"/pt names a PDF file", {QStringLiteral("/pt"), trace, toFile, QStringLiteral("driver"), QStringLiteral("port")}, {}, toFile},
        {"/p prints on $PRINTER", {QStringLiteral("/p"), trace}, fromEnvironment, fromEnvironment},
    };
    for (const Case& c : cases) {
        // LPDEST is cleared, so only PRINTER, set per case, can name the printer.
        qunsetenv("LPDEST");
        qputenv("PRINTER", c.printerVariable.toUtf8());
        const int status = runPrintVerb(*app, parseCommandLine(c.words));
        qunsetenv("PRINTER");
        EXPECT_EQ(status, 0) << c.name;
        const int pages = pdfPages(c.pdf);
        EXPECT_GT(pages, 1) << c.name << ": 100 % takes several pages";
        const QString text = pdfText(c.pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("File: copy.ab1"))) << c.name;
        // The last page carries "Page N of N": with 3 pages the text holds "Page 3 of 3".
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages))) << c.name;
        EXPECT_TRUE(CMainFrame::windows().empty()) << c.name << ": the window goes again";
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintingTest, PrintVerbsWithoutThePrinterSayWhyAndPrintNothing)
{
    const QString trace = copy(QStringLiteral("310.ab1"), QStringLiteral("copy.ab1"));
    struct Case {
        const char* name;
        QStringList words;
        QString expected;
    };
    std::vector<Case> cases = {
        {"unknown printer", {QStringLiteral("/pt"), trace, QStringLiteral("No Such Printer")},
         unknownPrinterMessage(QStringLiteral("No Such Printer"))},
        {"no printer named", {QStringLiteral("/pt"), trace}, QStringLiteral("No printer was named to print on.")},
        {"a PDF that cannot be written", {QStringLiteral("/pt"), trace, dir.filePath(QStringLiteral("no/such/x.pdf"))},
         QStringLiteral("Printing to %1 failed.").arg(dir.filePath(QStringLiteral("no/such/x.pdf")))},
    };
    // This case is added only where there is no default printer; otherwise /p would print.
    if (QPrinterInfo::defaultPrinterName().isEmpty())
        cases.push_back({"no default printer", {QStringLiteral("/p"), trace}, noDefaultPrinterMessage()});
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    for (const Case& c : cases) {
        ui.messages.clear();
        // Each failure returns 1, reports exactly one error message and leaves no window.
        EXPECT_EQ(runPrintVerb(*app, parseCommandLine(c.words)), 1) << c.name;
        ASSERT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(ui.messages[0].text, c.expected);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::error);
        EXPECT_TRUE(CMainFrame::windows().empty()) << c.name << ": no window is left";
    }
    // Nothing was printed, and the missing "no/such" folder was not created.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}), QStringList());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("no"))).exists());
}

TEST_F(PrintingTest, BatchPrintGoesOnPastAnUnreadableFileAndLeavesTheEarlierWindowActive)
{
    CMainFrame* earlier = firstWindow();
    ASSERT_NE(earlier, nullptr);
    earlier->activateWindow();
    QApplication::processEvents();
    const QString pdf = dir.filePath(QStringLiteral("batch.pdf"));
    // An empty result means the destination was accepted.
    ASSERT_TRUE(app->printSetup().chooseDestination(pdf).isEmpty());
    const QStringList files{copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1")), garbage(QStringLiteral("bad.ab1")),
                            copy(QStringLiteral("310_v3.scf"), QStringLiteral("c.scf"))};

    // false prints the files as stored; the reverse-complement test passes true.
    printBatch(*app, files, false);

    // Each file prints to its own PDF named by pdfFileFor: batch.pdf and a.ab1 give
    // batch-a.ab1.pdf.
    EXPECT_TRUE(pdfText(pdfFileFor(pdf, files[0])).contains(QStringLiteral("File: a.ab1")));
    EXPECT_TRUE(pdfText(pdfFileFor(pdf, files[2])).contains(QStringLiteral("File: c.scf")));
    EXPECT_EQ(pdfPages(pdfFileFor(pdf, files[2])), 1);
    EXPECT_FALSE(QFile::exists(pdfFileFor(pdf, files[1])));
    EXPECT_FALSE(QFile::exists(pdf)) << "each printout has a file of its own";
    // The garbage file gives one message, and the batch goes on to c.scf.
    ASSERT_EQ(ui.messages.size(), 1u) << "only the unreadable file is reported";
    EXPECT_EQ(CMainFrame::windows(), std::vector<CMainFrame*>{earlier}) << "the batch window went again";
    EXPECT_EQ(CMainFrame::current(), earlier);
    EXPECT_EQ(QFileInfo(earlier->document().GetPathName()).fileName(), QStringLiteral("first.ab1"));
    EXPECT_FALSE(app->printSetup().destination().isEmpty());
}

TEST_F(PrintingTest, ReverseComplementLeavesAnAlreadyReversedFileAsItIs)
{
    ASSERT_NE(firstWindow(), nullptr);
    const QString forward = copy(QStringLiteral("310.ab1"), QStringLiteral("fwd.ab1"));
    const QString reversed = reversedCopy(QStringLiteral("rev.ab1"));
    // The reversed file's bytes are read before printing, to show afterwards that printing saved
    // nothing.
    const QByteArray reversedBytes = [&] {
        QFile f(reversed);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    const QString flipped = dir.filePath(QStringLiteral("flipped.pdf"));
    ASSERT_TRUE(app->printSetup().chooseDestination(plain).isEmpty());
    printBatch(*app, {forward, reversed}, false);
    ASSERT_TRUE(app->printSetup().chooseDestination(flipped).isEmpty());
    // true reverse-complements every file, but the already reversed one must print just as it did
    // with false.
    printBatch(*app, {forward, reversed}, true);

    const QString reversedPlain = pdfText(pdfFileFor(plain, reversed));
    ASSERT_FALSE(reversedPlain.isEmpty());
    EXPECT_EQ(pdfText(pdfFileFor(flipped, reversed)), reversedPlain) << "not reversed a second time";
    EXPECT_NE(pdfText(pdfFileFor(flipped, forward)), pdfText(pdfFileFor(plain, forward)));
    QFile after(reversed);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), reversedBytes) << "printing saves nothing";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintingTest, BatchPrintDialogOffersTheTraceTypesFromTheRecentFolder)
{
    CMainFrame* frame = firstWindow();
    ASSERT_NE(frame, nullptr);
    const QString a = copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1"));
    const QString c = copy(QStringLiteral("310_v3.scf"), QStringLiteral("c.scf"));
    // Making a.ab1 recent points the dialog at the temporary folder.
    app->recentFiles().add(a);
    const QString pdf = dir.filePath(QStringLiteral("dlg.pdf"));
    ASSERT_TRUE(app->printSetup().chooseDestination(pdf).isEmpty());

    bool answered = false;
    answerDialog<QFileDialog>(answered, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Files To Print"));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        // Filter index is openType minus one: openType 4 selects index 3, and choosing index 4
        // stores 5.
        EXPECT_EQ(dialog.nameFilters().indexOf(dialog.selectedNameFilter()), 3) << "\"Open Type\" 4";
        auto* reverse = dialog.findChild<QCheckBox*>(QStringLiteral("reverseComplement"));
        auto* names = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!reverse || !names) {
            ADD_FAILURE() << "the dialog lacks the box or the name field";
            dialog.reject();
            return;
        }
        EXPECT_EQ(reverse->text(), QStringLiteral("Print all as reverse-complement"));
        EXPECT_FALSE(reverse->isChecked());
        dialog.selectNameFilter(dialog.nameFilters().at(4));
        // Both names are typed quoted and space-separated, the form the multi-file name field
        // reads.
        names->setText(QStringLiteral("\"c.scf\" \"a.ab1\""));
        static_cast<QDialog&>(dialog).accept(); // QFileDialog's own, which reads the names
    });
    ASSERT_TRUE(frame->commands().run(ID_FILE_BATCH_PRINT));
    ASSERT_TRUE(answered);
    EXPECT_EQ(settings::openType, 5);
    EXPECT_TRUE(pdfText(pdfFileFor(pdf, a)).contains(QStringLiteral("File: a.ab1")));
    EXPECT_TRUE(pdfText(pdfFileFor(pdf, c)).contains(QStringLiteral("File: c.scf")));
    EXPECT_EQ(CMainFrame::windows().size(), 1u);

    // Cancelled, nothing happens.
    answered = false;
    answerDialog<QFileDialog>(answered, [](QFileDialog& dialog) { dialog.reject(); });
    // Set to 2 before a cancelled dialog, which must leave it unchanged.
    settings::openType = 2;
    frame->commands().run(ID_FILE_BATCH_PRINT);
    ASSERT_TRUE(answered);
    EXPECT_EQ(settings::openType, 2);
}

TEST(PrintSetupRecordTest, PdfFilesOfABatchAreNamedAfterTheirDocuments)
{
    // A ".pdf" suffix is cut in any case and a non-PDF suffix such as ".v2" is kept. Then "-", the
    // document's file name and ".pdf" follow: "/out/run.pdf" and "/data/a.ab1" give
    // "/out/run-a.ab1.pdf".
    EXPECT_EQ(pdfFileFor(QStringLiteral("/out/run.pdf"), QStringLiteral("/data/a.ab1")),
              QStringLiteral("/out/run-a.ab1.pdf"));
    EXPECT_EQ(pdfFileFor(QStringLiteral("/out/RUN.PDF"), QStringLiteral("b.scf")), QStringLiteral("/out/RUN-b.scf.pdf"));
    EXPECT_EQ(pdfFileFor(QStringLiteral("/out/run.v2"), QStringLiteral("b.scf")), QStringLiteral("/out/run.v2-b.scf.pdf"));
    // A name ending in ".pdf", in any case, is a PDF destination; anything else is taken as a
    // printer name.
    EXPECT_TRUE(isPdfDestination(QStringLiteral("x/Out.PDF")));
    EXPECT_FALSE(isPdfDestination(QStringLiteral("Office_Laser")));
}

} // namespace

// The batch commands run in the window over copies of shared traces: the
// file dialog, the Overwrite File question answered each way, Cancel ending
// the batch with the count so far, and the progress dialog's Cancel
// stopping once the current file is done.

#include "export_window_fixture.h"

#include "app/batch_convert_dlg.h"
#include "app/batch_export_dlg.h"
#include "app/batch_progress.h"
#include "app/export_format_controls.h"
#include "app/overwrite_dialog.h"
#include "app/raw_export_dlg.h"

#include "platform/command_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressDialog>
#include <deque>

namespace {
using Id = COverwriteDialog::ButtonId;

// One batch command: how its dialog is set up, and the output it writes.
struct BatchCommand {
    // Used only to label failures.
    const char* name;
    // The command id run through the window's command list.
    int id;
    // Added to an input's base name to give its output path, so "a" with ".scf" is a.scf.
    const char* extension;
    // Leaves the dialog's own controls set for the test's batch.
    void (*setUp)(QFileDialog& dialog);
};

// Target index 1 gives the ".scf" outputs the conversion case expects.
void convertToScf(QFileDialog& dialog)
{
    dynamic_cast<CBatchConvertDlg&>(dialog).targetList()->setCurrentIndex(1);
}

// The one-file box is unticked, so each input gets its own a.fasta, b.fasta or c.fasta.
void exportFasta(QFileDialog& dialog)
{
    auto& exportDlg = dynamic_cast<CBatchExportDlg&>(dialog);
    exportDlg.formatControls()->formatList()->setCurrentIndex(int(ExportFormat::fasta));
    exportDlg.oneFileBox()->setChecked(false);
}

// The outputs for all inputs go to one file, "all", which becomes all.fasta in the test folder.
void exportToOneFile(QFileDialog& dialog)
{
    auto& exportDlg = dynamic_cast<CBatchExportDlg&>(dialog);
    exportDlg.formatControls()->formatList()->setCurrentIndex(int(ExportFormat::fasta));
    exportDlg.oneFileBox()->setChecked(true);
    exportDlg.oneFilePath()->setText(QStringLiteral("all"));
}

// Tab-delimited output, checked later by tab characters in the files and by the session's
// tabDelimited flag.
void exportTabbedTraceData(QFileDialog& dialog)
{
    dynamic_cast<CRawExportDlg&>(dialog).tabBox()->setChecked(true);
}

// The two export commands share a command id and differ only in how setUp leaves the dialog.
const BatchCommand conversion{"conversion", ID_FILE_BATCH_CONVERSION, ".scf", convertToScf};
const BatchCommand sequenceExport{"export", ID_FILE_BATCH_EXPORT, ".fasta", exportFasta};
const BatchCommand oneFileExport{"one file", ID_FILE_BATCH_EXPORT, ".fasta", exportToOneFile};
const BatchCommand traceDataExport{"trace data", ID_FILE_BATCH_TRACE_DATA, ".txt", exportTabbedTraceData};

class BatchInWindow : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        ExportWindowFixture::SetUp();
        // When the base fixture skipped the test, nothing further is set up.
        if (IsSkipped())
            return;
        // A document window is opened first, so the batch commands run from a frame.
        frame = openCopy(QStringLiteral("3730.ab1"), QStringLiteral("open.ab1"));
        ASSERT_NE(frame, nullptr);
        // The progress dialog stays out of the way unless a test wants it.
        BatchProgressDialog::showDelayMs = 1000 * 1000;
        for (const char* name : {"a", "b", "c"})
            inputs << copy(QStringLiteral("310.ab1"), QString::fromLatin1(name) + QStringLiteral(".ab1"));
    }
    void TearDown() override
    {
        // Restored before the base teardown, because the static outlives the fixture.
        BatchProgressDialog::showDelayMs = savedDelay;
        ExportWindowFixture::TearDown();
    }

    // Answers the overwrite questions from the queue, recording each text;
    // whatever else is the active modal window meanwhile is waited out.
    void answerOverwrites()
    {
        // The handler registers itself again when another modal window comes first, so the
        // question that follows is still answered.
        whenDialogOpens([this](QDialog& dialog) {
            auto* overwrite = dynamic_cast<COverwriteDialog*>(&dialog);
            if (!overwrite) {
                answerOverwrites();
                return;
            }
            asked << overwrite->text();
            // A question with no answer left fails the test and is rejected, so the batch does not
            // wait forever.
            if (answers.empty()) {
                ADD_FAILURE() << "an unexpected question: " << overwrite->text().toStdString();
                overwrite->reject();
                return;
            }
            const Id answer = answers.front();
            answers.pop_front();
            // The hook runs while the question is still open, which lets tests look at the cursor
            // and the progress dialog at that moment.
            if (onQuestion)
                onQuestion();
            QTest::mouseClick(overwrite->button(answer), Qt::LeftButton);
            // The handler is set up again only while answers remain, so a later question with none
            // fails.
            if (!answers.empty())
                answerOverwrites();
        });
    }

    // Runs the command over the three inputs; false when its dialog never opened.
    bool run(const BatchCommand& command)
    {
        // opened is read after the command returns, so it is true only if the file dialog opened
        // while the command ran.
        bool opened = false;
        whenDialogOpens([&](QDialog& dialog) {
            auto* files = dynamic_cast<QFileDialog*>(&dialog);
            // This ASSERT returns only from the callback, so opened stays false and run() reports
            // the failure.
            ASSERT_NE(files, nullptr);
            opened = true;
            files->setDirectory(dir.path());
            command.setUp(*files);
            typeFileNames(*files, {QStringLiteral("a.ab1"), QStringLiteral("b.ab1"), QStringLiteral("c.ab1")});
            acceptOrFail(*files);
            // The question handler is set up after the file dialog is accepted, so the next modal
            // window it meets comes from the batch itself.
            if (!answers.empty())
                answerOverwrites();
        });
        frame->commands().run(command.id);
        return opened;
    }
    QString output(const BatchCommand& command, const char* name) const
    {
        return dir.filePath(QString::fromLatin1(name) + QString::fromLatin1(command.extension));
    }
    // The last message shown, which after a batch is its summary; empty when nothing was shown.
    QString summary() const { return ui.messages.empty() ? QString() : ui.messages.back().text; }

    CMainFrame* frame = nullptr;
    QStringList inputs;
    std::deque<Id> answers;
    QStringList asked;
    std::function<void()> onQuestion;
    // Taken when the fixture is built, before SetUp changes the delay.
    int savedDelay = BatchProgressDialog::showDelayMs;
};

struct AnswerCase {
    const char* name;
    std::vector<Id> answers;
    // How many overwrite questions are expected to be asked.
    int questions;
    // Which of a and b are replaced (both exist before; c never does).
    bool aReplaced;
    bool bReplaced;
    // The number the summary reports: replaced outputs plus c, which is always written.
    int count;
};

TEST_F(BatchInWindow, ExistingOutputsAreAnsweredEachWay)
{
    // "yes then no" replaces a, keeps b and writes c, so two; "no to all" asks once and writes
    // only c, so one.
    const AnswerCase cases[] = {
        {"yes then no", {Id::yes, Id::no}, 2, true, false, 2},
        {"no then yes", {Id::no, Id::yes}, 2, false, true, 2},
        {"yes to all", {Id::yesToAll}, 1, true, true, 3},
        {"no to all", {Id::noToAll}, 1, false, false, 1},
    };
    for (const BatchCommand* command : {&conversion, &sequenceExport}) {
        for (const AnswerCase& c : cases) {
            const std::string label = std::string(command->name) + ", " + c.name;
            // The old contents of a and b are written again and c is removed before each case, so
            // only a and b can bring a question.
            writeBytes(output(*command, "a"), "old a");
            writeBytes(output(*command, "b"), "old b");
            QFile::remove(output(*command, "c"));
            ui.messages.clear();
            asked.clear();
            answers.assign(c.answers.begin(), c.answers.end());
            ASSERT_TRUE(run(*command)) << label;
            EXPECT_EQ(asked.size(), c.questions) << label;
            EXPECT_EQ(asked.value(0), QStringLiteral("File \"%1\" already exists. Overwrite?").arg(output(*command, "a")))
                << label;
            EXPECT_EQ(fileBytes(output(*command, "a")) != "old a", c.aReplaced) << label;
            EXPECT_EQ(fileBytes(output(*command, "b")) != "old b", c.bReplaced) << label;
            EXPECT_TRUE(QFile::exists(output(*command, "c"))) << label;
            const QString verb = command == &conversion ? QStringLiteral("Converted") : QStringLiteral("Exported");
            // The expected summary uses the singular for a count of 1, as in "Exported 1
            // sequence".
            EXPECT_EQ(summary(), QStringLiteral("%1 %2 sequences").arg(verb).arg(c.count).replace(
                                     QStringLiteral(" 1 sequences"), QStringLiteral(" 1 sequence")))
                << label;
        }
    }
}

TEST_F(BatchInWindow, CancelEndsTheBatchWithTheCountSoFar)
{
    for (const BatchCommand* command : {&conversion, &sequenceExport}) {
        for (const char* name : {"a", "b", "c"})
            QFile::remove(output(*command, name));
        // Only b exists before the run, so the single question comes after a has been written, and
        // Cancel there stops the batch before c.
        writeBytes(output(*command, "b"), "old b");
        ui.messages.clear();
        answers = {Id::cancel};
        ASSERT_TRUE(run(*command)) << command->name;
        EXPECT_TRUE(QFile::exists(output(*command, "a"))) << command->name;
        EXPECT_EQ(fileBytes(output(*command, "b")), "old b") << command->name;
        EXPECT_FALSE(QFile::exists(output(*command, "c"))) << command->name;
        // The count includes a, which was done before Cancel.
        EXPECT_EQ(summary(), command == &conversion ? "Converted 1 sequence" : "Exported 1 sequence");
    }
}

TEST_F(BatchInWindow, TheOneFileIsReplacedOnlyAfterYes)
{
    const QString all = dir.filePath(QStringLiteral("all.fasta"));
    writeBytes(all, "old");
    answers = {Id::cancel};
    ASSERT_TRUE(run(oneFileExport));
    ASSERT_EQ(asked.size(), 1);
    // The question names the file's size in bytes; "old" is 3 bytes.
    EXPECT_EQ(asked[0], QStringLiteral("Replace existing \"%1\" (3 bytes) with exported sequences?").arg(all));
    EXPECT_EQ(fileBytes(all), "old");
    // Cancelling this question ends the batch before any output, so no summary appears.
    EXPECT_TRUE(ui.messages.empty()) << "Cancel here ends without a summary";

    asked.clear();
    answers = {Id::yes};
    ASSERT_TRUE(run(oneFileExport));
    EXPECT_EQ(asked.size(), 1);
    // One '>' header for each of the three inputs written into the one file.
    EXPECT_EQ(fileBytes(all).count('>'), 3);
    EXPECT_EQ(summary(), "Exported 3 sequences");
}

TEST_F(BatchInWindow, TraceDataBatchWorksUnderTheWaitCursor)
{
    writeBytes(output(traceDataExport, "b"), "old b");
    // BlankCursor is never expected, so the check fails if the hook did not run or no override
    // cursor was set.
    Qt::CursorShape duringQuestion = Qt::BlankCursor;
    onQuestion = [&] {
        if (const QCursor* cursor = QApplication::overrideCursor())
            duringQuestion = cursor->shape();
    };
    answers = {Id::no};
    ASSERT_TRUE(run(traceDataExport));
    // The batch's wait cursor gives way to the ordinary one while the
    // question waits for the user.
    EXPECT_EQ(duringQuestion, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal cursor is back for the summary";
    EXPECT_TRUE(exportSession().tabDelimited);
    EXPECT_EQ(fileBytes(output(traceDataExport, "b")), "old b");
    EXPECT_TRUE(fileBytes(output(traceDataExport, "a")).contains('\t'));
    EXPECT_TRUE(fileBytes(output(traceDataExport, "c")).contains('\t'));
    // b was kept after No, so only a and c count.
    EXPECT_EQ(summary(), "Exported 2 sequences");
    EXPECT_EQ(settings::openType, 4);
}

TEST_F(BatchInWindow, ProgressCancelStopsAfterTheCurrentFile)
{
    // A delay of 0 shows the progress dialog at once, so it is visible when the question about
    // a.ab1 comes.
    BatchProgressDialog::showDelayMs = 0;
    writeBytes(output(conversion, "a"), "old a");
    QString shownFor;
    // The user presses Cancel while a.ab1 is being worked on: the click is
    // seen once that file is done.
    onQuestion = [&] {
        QProgressDialog* progress = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QProgressDialog*>(widget); candidate && candidate->isVisible())
                progress = candidate;
        ASSERT_NE(progress, nullptr) << "no progress dialog";
        shownFor = progress->labelText();
        // The progress dialog's push button; clicking it is queued so the click is delivered
        // through the event loop after the question is answered, not from inside the hook.
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
    };
    answers = {Id::yes};
    ASSERT_TRUE(run(conversion));
    // The label reads "1 of 3" for the first input.
    EXPECT_EQ(shownFor, "Processing \"a.ab1\" (1 of 3)");
    EXPECT_NE(fileBytes(output(conversion, "a")), "old a") << "the current file is finished";
    EXPECT_FALSE(QFile::exists(output(conversion, "b")));
    EXPECT_FALSE(QFile::exists(output(conversion, "c")));
    EXPECT_EQ(summary(), "Converted 1 sequence");
}
} // namespace

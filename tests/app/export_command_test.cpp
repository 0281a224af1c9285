// The Export and Export Trace Data commands of the window, driven through
// their dialogs: the format list and its Formatted controls, the settings
// they write, the extension put on the name, the overwrite question,
// appending, and what Cancel leaves.

#include "export_window_fixture.h"

#include "app/export_format_controls.h"
#include "app/export_seq_dlg.h"
#include "app/raw_export_dlg.h"

#include "platform/command_ids.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <functional>

namespace {
class ExportCommand : public ExportWindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp can skip the test, for example when the shared traces are missing. It
        // then returns before a window is opened.
        ExportWindowFixture::SetUp();
        if (IsSkipped())
            return;
        // The proposed names "a" and "a.txt" in the tests below come from the a.ab1 name given
        // here.
        frame = openCopy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1"));
        ASSERT_NE(frame, nullptr);
    }
    // Runs Export with act playing the user in its dialog; false when the
    // dialog never opened.
    bool exportWith(const std::function<void(CExportSeqDlg&)>& act)
    {
        bool opened = false;
        // The handler is registered before `run`, because `run` stays inside the dialog until it
        // closes.
        whenDialogOpens([&](QDialog& dialog) {
            auto* exportDlg = dynamic_cast<CExportSeqDlg*>(&dialog);
            ASSERT_NE(exportDlg, nullptr);
            opened = true;
            act(*exportDlg);
        });
        frame->commands().run(ID_FILE_EXPORT);
        return opened;
    }
    static void chooseType(CExportSeqDlg& dialog, ExportFormat format)
    {
        // The filter list is in ExportFormat order, so the format's integer value is its position
        // in the list. `filterSelected` is emitted by hand, as a user's choice would be, so code
        // connected to it follows the new type.
        dialog.selectNameFilter(dialog.nameFilters().at(int(format)));
        emit dialog.filterSelected(dialog.nameFilters().at(int(format)));
    }

    CMainFrame* frame = nullptr;
};

TEST_F(ExportCommand, OpensOnTheStoredFormatWithTheTraceNameProposed)
{
    settings::exportFormat = int32_t(ExportFormat::embl);
    // The stored extension for EMBL replaces the default pattern in its filter, which shows as
    // "EMBL (*.em)".
    settings::exportExtensions[size_t(ExportFormat::embl)] = QStringLiteral(".em");
    ASSERT_TRUE(exportWith([](CExportSeqDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Export");
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"Line (*.seq)", "Formatted Text (*.txt)", "FASTA (*.fasta)", "FASTQ (*.fastq)",
                               "EMBL (*.em)", "GenBank (*.gb)", "GCG RSF (*.rsf)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "EMBL (*.em)");
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "a");
        EXPECT_EQ(dialog.appendBox()->text(), "&Append to existing file");
        dialog.reject();
    }));
}

TEST_F(ExportCommand, FormattedControlsFollowTheChosenType)
{
    ASSERT_TRUE(exportWith([](CExportSeqDlg& dialog) {
        ExportFormatControls& controls = *dialog.formatControls();
        EXPECT_FALSE(controls.showsLayout()) << "FASTA is the default type";
        chooseType(dialog, ExportFormat::formatted);
        EXPECT_TRUE(controls.showsLayout());
        EXPECT_FALSE(controls.showsNameChoice()) << "the name choice belongs to the batch";
        chooseType(dialog, ExportFormat::genBank);
        EXPECT_FALSE(controls.showsLayout());
        dialog.reject();
    }));
}

TEST_F(ExportCommand, OkStoresTheChoicesAndCancelLeavesThem)
{
    settings::exportBlock = 60;
    settings::exportBPL = 1;
    ASSERT_TRUE(exportWith([this](CExportSeqDlg& dialog) {
        chooseType(dialog, ExportFormat::formatted);
        ExportFormatControls& controls = *dialog.formatControls();
        controls.blockSize()->clear();
        // The controls accept only digits: "10x5" becomes "105". The next box keeps at most four
        // digits, so "123456" becomes "1234".
        QTest::keyClicks(controls.blockSize(), QStringLiteral("10x5"));
        EXPECT_EQ(controls.blockSize()->text(), "105") << "digits only";
        controls.blocksPerLine()->clear();
        QTest::keyClicks(controls.blocksPerLine(), QStringLiteral("123456"));
        EXPECT_EQ(controls.blocksPerLine()->text(), "1234") << "at most four digits";
        controls.numbering()->setChecked(true);
        dialog.reject();
    }));
    // After reject the stored format, block size and numbering keep their earlier values, and no
    // file is written.
    EXPECT_EQ(settings::exportFormat, int32_t(ExportFormat::fasta));
    EXPECT_EQ(settings::exportBlock, 60);
    EXPECT_FALSE(settings::exportNumbering);
    EXPECT_FALSE(QFile::exists(path("a.txt")));

    ASSERT_TRUE(exportWith([](CExportSeqDlg& dialog) {
        chooseType(dialog, ExportFormat::formatted);
        ExportFormatControls& controls = *dialog.formatControls();
        controls.blockSize()->setText(QStringLiteral("10"));
        controls.blocksPerLine()->setText(QStringLiteral("6"));
        controls.numbering()->setChecked(true);
        acceptOrFail(dialog);
    }));
    EXPECT_EQ(settings::exportFormat, int32_t(ExportFormat::formatted));
    EXPECT_EQ(settings::exportBlock, 10);
    EXPECT_EQ(settings::exportBPL, 6);
    EXPECT_TRUE(settings::exportNumbering);
    const QByteArray text = fileBytes(path("a.txt"));
    ASSERT_FALSE(text.isEmpty());
    // Numbered lines of six blocks of ten bases: the first block ends after
    // the number, its space and ten bases.
    const qsizetype firstSpace = text.indexOf(' ', text.indexOf('1'));
    EXPECT_EQ(text.indexOf(' ', firstSpace + 1) - firstSpace - 1, 10);
}

TEST_F(ExportCommand, TheFormatsExtensionGoesOnTheTypedName)
{
    struct Case {
        const char* typed;
        ExportFormat format;
        const char* written;
    };
    // The format's extension is added unless the typed name already ends with it, ignoring case.
    // "x.txt" exported as FASTA becomes "x.txt.fasta", while "y.FASTA" is written as "y.fasta".
    const Case cases[] = {
        {"x.txt", ExportFormat::fasta, "x.txt.fasta"},
        {"y.FASTA", ExportFormat::fasta, "y.fasta"},
        {"z", ExportFormat::formatted, "z.txt"},
        {"w.seq", ExportFormat::line, "w.seq"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(exportWith([&](CExportSeqDlg& dialog) {
            chooseType(dialog, c.format);
            typeFileNames(dialog, {path(QString::fromLatin1(c.typed))});
            acceptOrFail(dialog);
        }));
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(c.written)))) << c.typed;
    }
    EXPECT_FALSE(QFile::exists(path("x.txt")));
    // A FASTA file starts with '>', which shows the FASTA writer produced the file.
    EXPECT_TRUE(fileBytes(path("x.txt.fasta")).startsWith('>'));
}

TEST_F(ExportCommand, AnExistingFileIsAskedAboutAndNoKeepsTheDialogOpen)
{
    writeBytes(path("old.fasta"), "old");
    // The queued No answers the overwrite question. `clickAccept` is used because the dialog is
    // expected to stay open afterwards.
    ui.queueAnswer(MessageAnswer::no);
    ASSERT_TRUE(exportWith([this](CExportSeqDlg& dialog) {
        typeFileNames(dialog, {path("old")});
        clickAccept(dialog);
        EXPECT_TRUE(dialog.isVisible()) << "No goes back to the dialog";
        dialog.reject();
    }));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "File \"old.fasta\" already exists. Overwrite?");
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::yesNo);
    EXPECT_EQ(fileBytes(path("old.fasta")), "old");

    // The second pass answers Yes, so the old file's bytes are replaced by the export.
    ui.queueAnswer(MessageAnswer::yes);
    ASSERT_TRUE(exportWith([this](CExportSeqDlg& dialog) {
        typeFileNames(dialog, {path("old")});
        acceptOrFail(dialog);
    }));
    EXPECT_TRUE(fileBytes(path("old.fasta")).startsWith('>'));
}

TEST_F(ExportCommand, AppendCreatesAMissingFileAndAddsToAnExistingOne)
{
    ASSERT_TRUE(exportWith([this](CExportSeqDlg& dialog) {
        dialog.appendBox()->setChecked(true);
        typeFileNames(dialog, {path("all")});
        acceptOrFail(dialog);
    }));
    EXPECT_TRUE(exportSession().oneFile) << "the flag is shared with the batch export";
    const QByteArray once = fileBytes(path("all.fasta"));
    ASSERT_TRUE(once.startsWith('>'));
    EXPECT_TRUE(ui.messages.empty()) << "appending asks nothing";

    ASSERT_TRUE(exportWith([this](CExportSeqDlg& dialog) {
        // The append box opens already checked because it reads the shared
        // `exportSession().oneFile` flag set by the previous export.
        EXPECT_TRUE(dialog.appendBox()->isChecked());
        typeFileNames(dialog, {path("all")});
        acceptOrFail(dialog);
    }));
    // The second append adds CRLF and then the same export after the first one. Appending never
    // asks the overwrite question.
    EXPECT_EQ(fileBytes(path("all.fasta")), once + "\r\n" + once);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ExportCommand, TraceDataProposesATextNameAndKeepsTheTabChoice)
{
    bool opened = false;
    whenDialogOpens([&](QDialog& dialog) {
        auto* raw = dynamic_cast<CRawExportDlg*>(&dialog);
        ASSERT_NE(raw, nullptr);
        opened = true;
        EXPECT_EQ(raw->windowTitle(), "Export Trace Data");
        EXPECT_EQ(raw->nameFilters(), QStringList{"Text (*.txt)"});
        EXPECT_EQ(raw->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "a.txt");
        EXPECT_EQ(raw->tabBox()->text(), "&Tab-Delimited Export");
        EXPECT_FALSE(raw->tabBox()->isChecked());
        QTest::mouseClick(raw->tabBox(), Qt::LeftButton);
        acceptOrFail(*raw);
    });
    frame->commands().run(ID_FILE_EXPORT_TRACE_DATA);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(exportSession().tabDelimited);
    const QString header = QString::fromLatin1(fileBytes(path("a.txt")).left(9));
    // The header's first nine bytes must be four bases separated by three tabs, then CRLF: 4 + 3 +
    // 2 = 9.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[ACGT](\t[ACGT]){3}\r\n$")).match(header).hasMatch()) << header.toStdString();

    // Cancel leaves the choice as it was.
    whenDialogOpens([](QDialog& dialog) {
        auto* raw = dynamic_cast<CRawExportDlg*>(&dialog);
        ASSERT_NE(raw, nullptr);
        EXPECT_TRUE(raw->tabBox()->isChecked());
        raw->tabBox()->setChecked(false);
        raw->reject();
    });
    frame->commands().run(ID_FILE_EXPORT_TRACE_DATA);
    EXPECT_TRUE(exportSession().tabDelimited);
}
} // namespace

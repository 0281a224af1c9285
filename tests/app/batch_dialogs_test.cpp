// The Batch Conversion and Batch Export dialogs driven through their
// controls: what they start from, the rules between controls, the settings
// OK writes and what Cancel leaves.

#include "export_window_fixture.h"

#include "app/batch_convert_dlg.h"
#include "app/batch_export_dlg.h"
#include "app/batch_trim_controls.h"
#include "app/defaults_dlg.h"
#include "app/export_format_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>

namespace {
// Adds two helpers for the focus test to the export window fixture; the fixture's own members are
// what the tests below use as dir, app, ui, copy and whenDialogOpens.
class BatchDialogs : public ExportWindowFixture {
protected:
    // Shown and active, so that focus moves as it does for a user.
    static void showActive(QWidget& dialog)
    {
        // Focus only moves the way it does for a user once the dialog is shown and active, so the
        // helper waits for the window system to report it active before any field is focused.
        dialog.show();
        dialog.activateWindow();
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // even when the window never became active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Unticks the box first, so a ticked box afterwards can only come from the field getting
    // focus; TabFocusReason gives the field the same focus reason as keyboard navigation, and
    // processEvents lets the focus-in event be delivered before the box is checked. The text in
    // what labels any failure.
    static void focusAndCheck(QWidget* field, QCheckBox* box, const char* what)
    {
        box->setChecked(false);
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(box->isChecked()) << what;
    }
};

TEST(StoredExportExtension, ADotIsPutInFrontAndTheTextKeptToSevenCharacters)
{
    // A dot is added only when missing, and the result is cut to seven characters: "abcdefg"
    // becomes ".abcdefg", eight characters, stored as ".abcdef"; an empty text becomes just ".".
    const std::pair<const char*, const char*> cases[] = {
        {"fa", ".fa"}, {".fa", ".fa"}, {"abcdefg", ".abcdef"}, {"", "."}, {".", "."},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(storedExportExtension(QString::fromLatin1(typed)), QString::fromLatin1(stored)) << typed;
}

TEST_F(BatchDialogs, ExportStartsFromTheSettings)
{
    // Sets every stored export setting to a value other than the test's defaults, so each control
    // below can be seen to take its value from them.
    settings::exportFormat = int32_t(ExportFormat::formatted);
    settings::exportExtensions[size_t(ExportFormat::formatted)] = QStringLiteral(".text");
    settings::exportBlock = 10;
    settings::exportBPL = 6;
    settings::exportNumbering = true;
    settings::useFilename = true;
    settings::openType = 2;
    settings::exportTrim5 = 0;
    settings::exportLength = 400;
    // The session asks for one output file named all.fasta, read back by the one-file box and path
    // field below.
    exportSession() = {true, QStringLiteral("all.fasta"), false};

    CBatchExportDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Select Files To Export");
    EXPECT_EQ(acceptButton(dialog)->text(), "Export");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    // Five file filters are offered, and Open Type 2 selects the second of them.
    EXPECT_EQ(dialog.nameFilters().size(), 5);
    EXPECT_EQ(dialog.selectedNameFilter(), dialog.nameFilters().at(1)) << "Open Type 2: SCF";
    const ExportFormatControls& controls = *dialog.formatControls();
    EXPECT_EQ(controls.formatList()->currentText(), "Formatted Text");
    // Seven export formats are listed, and formatted text is picked from the stored format.
    EXPECT_EQ(controls.formatList()->count(), 7);
    EXPECT_EQ(controls.extension()->text(), ".text");
    EXPECT_EQ(controls.blockSize()->text(), "10");
    EXPECT_EQ(controls.blocksPerLine()->text(), "6");
    EXPECT_TRUE(controls.numbering()->isChecked());
    EXPECT_TRUE(controls.fileName()->isChecked());
    EXPECT_TRUE(dialog.oneFileBox()->isChecked());
    EXPECT_EQ(dialog.oneFilePath()->text(), "all.fasta");
    // A stored 5' trim of 0 shows as an empty box, while the length of 400 shows as written.
    EXPECT_EQ(dialog.trims()->trim5()->text(), "") << "0 shows as an empty box";
    EXPECT_EQ(dialog.trims()->length()->text(), "400");
}

TEST_F(BatchDialogs, StartInTheFolderOfTheMostRecentFile)
{
    // Only the folder is created; x.ab1 itself never exists, yet its folder is where both dialogs
    // open.
    QDir(dir.path()).mkpath(QStringLiteral("recent"));
    app->recentFiles().add(dir.filePath(QStringLiteral("recent/x.ab1")));
    EXPECT_EQ(CBatchConvertDlg().directory().absolutePath(), dir.filePath(QStringLiteral("recent")));
    EXPECT_EQ(CBatchExportDlg().directory().absolutePath(), dir.filePath(QStringLiteral("recent")));

    // A folder that is gone is not offered.
    app->recentFiles().add(dir.filePath(QStringLiteral("gone/y.ab1")));
    EXPECT_NE(CBatchConvertDlg().directory().absolutePath(), dir.filePath(QStringLiteral("gone")));
}

TEST_F(BatchDialogs, ExportControlsFollowTheFormat)
{
    settings::exportFormat = int32_t(ExportFormat::fasta);
    CBatchExportDlg dialog;
    const ExportFormatControls& controls = *dialog.formatControls();
    // The combo box index is set from the ExportFormat value, so these tests rely on the list
    // order following that enum.
    QComboBox& formats = *controls.formatList();
    struct Case {
        ExportFormat format;
        const char* extension;
        bool layout;
        bool names;
    };
    // Layout controls such as block size show only for formatted text, and the name choice only
    // for FASTA, FASTQ and GCG RSF; each format brings its own default extension.
    const Case cases[] = {
        {ExportFormat::line, ".seq", false, false},      {ExportFormat::formatted, ".txt", true, false},
        {ExportFormat::fasta, ".fasta", false, true},    {ExportFormat::fastq, ".fastq", false, true},
        {ExportFormat::gcgRsf, ".rsf", false, true},
    };
    for (const Case& c : cases) {
        formats.setCurrentIndex(int(c.format));
        EXPECT_EQ(controls.extension()->text(), c.extension) << c.extension;
        EXPECT_EQ(controls.showsLayout(), c.layout) << c.extension;
        EXPECT_EQ(controls.showsNameChoice(), c.names) << c.extension;
    }
    // What was typed for one format is still there after looking at another.
    formats.setCurrentIndex(int(ExportFormat::fasta));
    controls.extension()->clear();
    // The typed "fa" is kept per format as typed, without a dot; the dot is added only when the
    // setting is stored.
    QTest::keyClicks(controls.extension(), QStringLiteral("fa"));
    formats.setCurrentIndex(int(ExportFormat::embl));
    EXPECT_EQ(controls.extension()->text(), ".embl");
    formats.setCurrentIndex(int(ExportFormat::fasta));
    EXPECT_EQ(controls.extension()->text(), "fa");
    controls.extension()->clear();
    // Typing ".abcdefghij" stops at seven characters, ".abcdef".
    QTest::keyClicks(controls.extension(), QStringLiteral(".abcdefghij"));
    EXPECT_EQ(controls.extension()->text(), ".abcdef") << "at most 7 characters";
    // keyClicks adds to the block size already in the box, so only the length limit of four
    // characters is checked, not the value.
    QTest::keyClicks(controls.blockSize(), QStringLiteral("99999"));
    EXPECT_LE(controls.blockSize()->text().size(), 4);
}

// Focusing a field that belongs to an option ticks that option's check box, in both dialogs.
TEST_F(BatchDialogs, FocusOnAFieldTicksItsBox)
{
    CBatchExportDlg exportDlg;
    showActive(exportDlg);
    focusAndCheck(exportDlg.oneFilePath(), exportDlg.oneFileBox(), "one-file name");
    focusAndCheck(exportDlg.trims()->trim5(), exportDlg.trims()->fixedTrims(), "5' bases");
    focusAndCheck(exportDlg.trims()->length(), exportDlg.trims()->fixedTrims(), "length");
    exportDlg.hide();

    CBatchConvertDlg convertDlg;
    showActive(convertDlg);
    focusAndCheck(convertDlg.trims()->trim5(), convertDlg.trims()->fixedTrims(), "5' bases");
    focusAndCheck(convertDlg.trims()->length(), convertDlg.trims()->fixedTrims(), "length");
    // Other fields leave the boxes alone.
    convertDlg.trims()->trimQuality()->setChecked(false);
    convertDlg.trims()->window()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(convertDlg.trims()->trimQuality()->isChecked());
}

TEST_F(BatchDialogs, ExportOkStoresEverythingAndCancelNothing)
{
    const QString a = copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1"));
    // Fills in every control with values other than those stored, so OK and Cancel can each be
    // told apart by the settings left after them.
    const auto fill = [&](CBatchExportDlg& dialog) {
        dialog.setDirectory(dir.path());
        ExportFormatControls& controls = *dialog.formatControls();
        controls.formatList()->setCurrentIndex(int(ExportFormat::fastq));
        controls.extension()->setText(QStringLiteral("fq"));
        // Clicks near the left edge at mid-height, where the check box indicator is, so the box
        // toggles as it would for a user; after OK useFilename is on.
        QTest::mouseClick(controls.fileName(), Qt::LeftButton, {}, QPoint(4, controls.fileName()->height() / 2));
        dialog.oneFileBox()->setChecked(true);
        dialog.oneFilePath()->setText(QStringLiteral("all"));
        dialog.trims()->removeVector()->setChecked(true);
        dialog.trims()->trimQuality()->setChecked(true);
        dialog.trims()->minQuality()->setText(QStringLiteral("20"));
        dialog.trims()->window()->setText(QStringLiteral("12"));
        dialog.trims()->fixedTrims()->setChecked(true);
        dialog.trims()->trim5()->setText(QStringLiteral("30"));
        dialog.trims()->length()->setText(QStringLiteral("500"));
        // The first name filter, which after OK is stored as Open Type 1.
        dialog.selectNameFilter(dialog.nameFilters().at(0));
        typeFileNames(dialog, {QStringLiteral("a.ab1")});
    };

    // The callback runs once choose() has the dialog open; rejecting it must leave every setting
    // as it was before.
    whenDialogOpens([&](QDialog& d) {
        auto& dialog = dynamic_cast<CBatchExportDlg&>(d);
        fill(dialog);
        dialog.reject();
    });
    CBatchExportDlg cancelled;
    EXPECT_FALSE(cancelled.choose().has_value());
    // Each value checked here is the one held before the dialog opened; none of the filled-in
    // values got through.
    EXPECT_EQ(settings::exportFormat, 2);
    EXPECT_EQ(settings::exportExtensions[size_t(ExportFormat::fastq)], ".fastq");
    EXPECT_FALSE(settings::useFilename);
    EXPECT_FALSE(settings::removeVector);
    EXPECT_EQ(settings::exportTrim5, 0);
    EXPECT_EQ(settings::openType, 4);
    EXPECT_FALSE(exportSession().oneFile);
    EXPECT_TRUE(exportSession().oneFilePath.isEmpty());

    whenDialogOpens([&](QDialog& d) {
        auto& dialog = dynamic_cast<CBatchExportDlg&>(d);
        fill(dialog);
        acceptOrFail(dialog);
    });
    // An empty stored extension means the built-in one, and stays so.
    settings::exportExtensions[size_t(ExportFormat::embl)] = QString();
    CBatchExportDlg confirmed;
    const std::optional<QStringList> files = confirmed.choose();
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, QStringList{a});
    EXPECT_EQ(settings::exportFormat, int32_t(ExportFormat::fastq));
    // The typed "fq" is stored with the dot added, the same rule checked in StoredExportExtension.
    EXPECT_EQ(settings::exportExtensions[size_t(ExportFormat::fastq)], ".fq") << "typed as fq";
    EXPECT_TRUE(settings::exportExtensions[size_t(ExportFormat::embl)].isEmpty()) << "untouched";
    EXPECT_TRUE(settings::useFilename);
    EXPECT_TRUE(settings::removeVector);
    EXPECT_TRUE(settings::trimQuality);
    EXPECT_EQ(settings::exportMinQ, 20);
    EXPECT_EQ(settings::exportWindow, 12);
    EXPECT_TRUE(settings::exportTrim5Opt);
    EXPECT_EQ(settings::exportTrim5, 30);
    EXPECT_EQ(settings::exportLength, 500);
    EXPECT_EQ(settings::openType, 1);
    EXPECT_TRUE(exportSession().oneFile);
    EXPECT_EQ(exportSession().oneFilePath, "all");
    // The session keeps the name as typed, while the field now shows it joined to the folder the
    // files were chosen from.
    EXPECT_EQ(confirmed.oneFilePath()->text(), dir.filePath("all")) << "beside the files read";
}

TEST_F(BatchDialogs, ExportToOneFileNeedsAName)
{
    copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1"));
    whenDialogOpens([&](QDialog& d) {
        auto& dialog = dynamic_cast<CBatchExportDlg&>(d);
        dialog.setDirectory(dir.path());
        dialog.oneFileBox()->setChecked(true);
        typeFileNames(dialog, {QStringLiteral("a.ab1")});
        // With the one-file box ticked but no name, accepting leaves the dialog open and shows one
        // message; rejecting it then ends choose() without files.
        clickAccept(dialog);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    CBatchExportDlg dialog;
    EXPECT_FALSE(dialog.choose().has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Enter the name of the file to export to.");
}

TEST_F(BatchDialogs, ConvertStartsFromOpenTypeAndStoresItsTrims)
{
    // A fresh dialog is built for each Open Type, since the target is read from the settings when
    // the dialog is constructed; types 4 and 1 both give SCF.
    for (const auto& [openType, target] : {std::pair{2, "ABI File"}, std::pair{4, "SCF File"}, std::pair{1, "SCF File"}}) {
        settings::openType = openType;
        const CBatchConvertDlg dialog;
        EXPECT_EQ(dialog.targetList()->currentText(), target) << openType;
    }
    settings::exportTrim5 = 25;
    settings::exportLength = 0;
    const QString a = copy(QStringLiteral("310.ab1"), QStringLiteral("a.ab1"));
    whenDialogOpens([&](QDialog& d) {
        auto& dialog = dynamic_cast<CBatchConvertDlg&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Select Files To Convert");
        EXPECT_EQ(acceptButton(dialog)->text(), "Convert");
        // A stored 5' trim of 25 shows as written, and a length of 0 as an empty box.
        EXPECT_EQ(dialog.trims()->trim5()->text(), "25");
        EXPECT_EQ(dialog.trims()->length()->text(), "");
        dialog.setDirectory(dir.path());
        dialog.trims()->trim5()->clear();
        dialog.trims()->length()->setText(QStringLiteral("300"));
        // Target index 0 is read back as the ABIF target, and the fourth name filter is stored as
        // Open Type 4.
        dialog.targetList()->setCurrentIndex(0);
        dialog.selectNameFilter(dialog.nameFilters().at(3));
        typeFileNames(dialog, {QStringLiteral("a.ab1")});
        acceptOrFail(dialog);
    });
    CBatchConvertDlg dialog;
    const std::optional<QStringList> files = dialog.choose();
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, QStringList{a});
    EXPECT_EQ(dialog.target(), ConversionTarget::abif);
    // The 5' box was cleared, and an empty box is stored as 0.
    EXPECT_EQ(settings::exportTrim5, 0) << "an empty box reads as 0";
    EXPECT_EQ(settings::exportLength, 300);
    EXPECT_EQ(settings::openType, 4);
}
} // namespace

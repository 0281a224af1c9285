// The Save As dialog as the windowed program shows it, offscreen: its types
// and proposed name, the extension of the chosen type, the overwrite
// question that keeps it open, and Save As and Save of a new document
// writing through it.

#include "app/save_dlg.h"

#include "document/trace_file.h"
#include "platform/settings.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Finds the edit by its object name inside the widget-based Qt dialog, which the dialog is
// expected to use instead of the native one; returns null if it is absent.
QLineEdit* nameEdit(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QComboBox* typeList(QFileDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

// Types a name and a type into the dialog and presses Enter, as a user would.
void confirmName(TraceSaveFileDialog& dialog, const QString& name, int type)
{
    // The combo index is type minus one, so the save type constants must follow the filter order,
    // ABI first and SCF second.
    QComboBox* types = typeList(dialog);
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(type - 1);
    // setCurrentIndex alone does not emit activated, which is the signal a user's choice sends;
    // emitting it makes the dialog react as it would to a click.
    emit types->activated(type - 1);
    QLineEdit* edit = nameEdit(dialog);
    ASSERT_NE(edit, nullptr);
    // Selecting first makes the typed keys replace the proposed name instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison.
QByteArray head(const QString& path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

class SaveDialog : public ::testing::Test {
protected:
    // Settings are reset on both sides because saving stores the chosen type in
    // settings::saveType, which would otherwise carry over into the next test.
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Writes three bytes so that the file exists and triggers the overwrite question.
    void touch(const char* name)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    // ui is declared before useScripted, so it is built before it is installed and outlives the
    // scope that installs it. It records each message and returns the queued answers.
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    QTemporaryDir dir;
};

TEST_F(SaveDialog, OffersBothTypesTheProposedNameAndTheStoredType)
{
    for (const int32_t type : {kSaveAbif, kSaveScf}) {
        // Each stored type becomes the selected filter. The dialog opens in the folder of the
        // proposed path with the stem "sample". There is no default suffix, and Qt's own overwrite
        // check is off, so the extension and the overwrite question come from the dialog itself.
        CSaveDialog rules(path("sample.ab1"), type);
        TraceSaveFileDialog dialog(rules);
        EXPECT_EQ(dialog.nameFilters(), QStringList({"ABI File (*.ab1)", "SCF File (*.scf)"}));
        EXPECT_EQ(dialog.selectedType(), type);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), QString());
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(nameEdit(dialog)->text(), QStringLiteral("sample"));
    }
}

TEST_F(SaveDialog, ConfirmedNameGetsTheExtensionOfTheChosenType)
{
    const struct {
        const char* typed;
        int type;
        const char* saved;
    } cases[] = {
        {"out", kSaveScf, "out.scf"},
        {"out.SCF", kSaveScf, "out.scf"},
        {"a.scf", kSaveAbif, "a.scf.ab1"},
        {"b.Ab1", kSaveAbif, "b.ab1"},
    };
    for (const auto& c : cases) {
        CSaveDialog rules(path("sample.ab1"), kSaveAbif);
        TraceSaveFileDialog dialog(rules);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        confirmName(dialog, QString::fromLatin1(c.typed), c.type);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        ASSERT_TRUE(dialog.choice().has_value()) << c.typed;
        EXPECT_EQ(dialog.choice()->path, path(c.saved));
        EXPECT_EQ(dialog.choice()->type, c.type) << c.typed;
    }
    EXPECT_TRUE(ui.messages.empty()) << "no file existed, so nothing was asked";
}

TEST_F(SaveDialog, CancelledOverwriteKeepsTheDialogOpen)
{
    touch("a.ab1");
    CSaveDialog rules(path("sample.ab1"), kSaveAbif);
    TraceSaveFileDialog dialog(rules);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The answer is queued before Return because the question is asked during the key press
    // handling.
    ui.queueAnswer(MessageAnswer::cancel);
    confirmName(dialog, QStringLiteral("a"), kSaveAbif);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("File \"%1\" already exists. Overwrite?").arg(path("a.ab1")));
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::okCancel);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::warning);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.choice().has_value());
    // The edit keeps "a.ab1", so the second Return resubmits the full name and the question is
    // asked again.
    EXPECT_EQ(nameEdit(dialog)->text(), QStringLiteral("a.ab1")) << "shows the name settled on";

    // This time OK accepts, the dialog closes and the existing file is chosen.
    ui.queueAnswer(MessageAnswer::ok);
    QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(dialog.choice().has_value());
    EXPECT_EQ(dialog.choice()->path, path("a.ab1"));
}

// A document saved through the dialog, answered once it shows.
class SaveThroughDialog : public SaveDialog {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        SaveDialog::SetUp();
        // The opened trace has no path name of its own, which the Save test relies on.
        ASSERT_TRUE(document.OnOpenDocument(sharedTracePath(QStringLiteral("310.ab1"))));
    }

    // Routes the document's save requests to the real dialog for the fixture's lifetime.
    ScopedSaveDialogView useDialog{showTraceSaveDialog};
    CTraceFile document;
};

TEST_F(SaveThroughDialog, SaveAsChoosingScfWritesAnScfFile)
{
    document.SetPathName(path("sample.ab1"));
    bool answered = false;
    // The zero-delay timer fires inside the modal loop that OnFileSaveAs starts, so the dialog is
    // the active modal widget. A failed ASSERT only leaves the lambda, and answered then stays
    // false.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TraceSaveFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answered = true;
        confirmName(*dialog, QStringLiteral("converted"), kSaveScf);
    });
    EXPECT_TRUE(document.OnFileSaveAs());
    EXPECT_TRUE(answered);
    // An SCF file begins with ".scf" and an ABI file with "ABIF", which shows the chosen type
    // decided the format.
    EXPECT_EQ(head(path("converted.scf"), 4), QByteArray(".scf"));
    EXPECT_EQ(document.GetPathName(), path("converted.scf"));
    EXPECT_EQ(document.record().saveType, kSaveScf);
    EXPECT_EQ(settings::saveType, kSaveScf);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(SaveThroughDialog, SaveOfADocumentWithoutAFileAsksForAName)
{
    ASSERT_TRUE(document.GetPathName().isEmpty());
    // Moves the left trim to the sixth edited position so the document is modified before saving.
    document.SetLeftTrim(document.record().edited.positions.at(5));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TraceSaveFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answered = true;
        // With no path name there is no proposed folder in the temp dir, so the test points the
        // dialog there.
        dialog->setDirectory(dir.path());
        confirmName(*dialog, QStringLiteral("first"), kSaveAbif);
    });
    EXPECT_TRUE(document.OnFileSave());
    EXPECT_TRUE(answered);
    EXPECT_EQ(head(path("first.ab1"), 4), QByteArray("ABIF"));
    EXPECT_EQ(document.GetPathName(), path("first.ab1"));
}

TEST_F(SaveThroughDialog, CancelWritesNothing)
{
    document.SetPathName(path("sample.ab1"));
    // Escape rejects the dialog if one is showing; nothing may be written and the path name must
    // stay the same.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(document.OnFileSaveAs());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(document.GetPathName(), path("sample.ab1"));
}

} // namespace

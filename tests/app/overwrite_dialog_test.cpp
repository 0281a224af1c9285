// The Overwrite File dialog: its two forms, and each of its answers as the
// batches receive it.

#include "app/overwrite_dialog.h"

#include "../view/modal_dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Id = COverwriteDialog::ButtonId;

// The batch form has five labelled buttons; the replace form has only yes and cancel, and button()
// returns null for the others.
TEST(OverwriteDialog, BatchFormOffersFiveAnswersAndReplaceFormTwo)
{
    const COverwriteDialog batch(COverwriteDialog::Form::batch, overwriteQuestion(QStringLiteral("/x/a.scf")));
    EXPECT_EQ(batch.windowTitle(), "Overwrite File");
    EXPECT_EQ(batch.text(), "File \"/x/a.scf\" already exists. Overwrite?");
    // Each button id with its expected label, mnemonics included.
    const std::pair<Id, const char*> labels[] = {{Id::yes, "&Yes"},
                                                 {Id::no, "&No"},
                                                 {Id::yesToAll, "Yes To &All"},
                                                 {Id::noToAll, "N&o To All"},
                                                 {Id::cancel, "&Cancel"}};
    for (const auto& [id, label] : labels) {
        // Asserted so that a missing button is never dereferenced on the next line.
        ASSERT_NE(batch.button(id), nullptr) << label;
        EXPECT_EQ(batch.button(id)->text(), label);
    }

    const COverwriteDialog replace(COverwriteDialog::Form::replace,
                                   replaceWithSequencesQuestion(QStringLiteral("/x/all.fasta"), 1234));
    EXPECT_EQ(replace.text(), "Replace existing \"/x/all.fasta\" (1234 bytes) with exported sequences?");
    EXPECT_NE(replace.button(Id::yes), nullptr);
    EXPECT_NE(replace.button(Id::cancel), nullptr);
    EXPECT_EQ(replace.button(Id::no), nullptr);
    EXPECT_EQ(replace.button(Id::yesToAll), nullptr);
    EXPECT_EQ(replace.button(Id::noToAll), nullptr);
}

// Clicks the button (or presses Escape when there is none) in the next dialog.
void answerWith(std::optional<Id> id)
{
    // Set up before askOverwrite, because that call blocks until the dialog closes; the callback
    // then answers from inside it.
    whenDialogOpens([id](QDialog& dialog) {
        // The cast fails the test if some other kind of dialog opened.
        auto* overwrite = dynamic_cast<COverwriteDialog*>(&dialog);
        ASSERT_NE(overwrite, nullptr);
        // A button clicks that button; nullopt presses Escape instead.
        if (id)
            QTest::mouseClick(overwrite->button(*id), Qt::LeftButton);
        else
            QTest::keyClick(overwrite, Qt::Key_Escape);
    });
}

TEST(OverwriteDialog, EachButtonGivesItsAnswer)
{
    // Escape gives the same answer as Cancel.
    const std::pair<std::optional<Id>, OverwriteAnswer> cases[] = {
        {Id::yes, OverwriteAnswer::yes},           {Id::no, OverwriteAnswer::no},
        {Id::yesToAll, OverwriteAnswer::yesToAll}, {Id::noToAll, OverwriteAnswer::noToAll},
        {Id::cancel, OverwriteAnswer::cancel},     {std::nullopt, OverwriteAnswer::cancel},
    };
    OverwriteDialogPrompt prompt;
    for (const auto& [button, expected] : cases) {
        answerWith(button);
        // -1 in the failure message marks the Escape case.
        EXPECT_EQ(prompt.askOverwrite(QStringLiteral("/x/a.scf")), expected) << (button ? int(*button) : -1);
    }
}

TEST(OverwriteDialog, ReplaceQuestionIsYesOnlyForYes)
{
    OverwriteDialogPrompt prompt;
    answerWith(Id::yes);
    // Only yes gives true; cancel and Escape both give false.
    EXPECT_TRUE(prompt.askReplaceWithSequences(QStringLiteral("/x/all.fasta"), 10));
    answerWith(Id::cancel);
    EXPECT_FALSE(prompt.askReplaceWithSequences(QStringLiteral("/x/all.fasta"), 10));
    answerWith(std::nullopt);
    EXPECT_FALSE(prompt.askReplaceWithSequences(QStringLiteral("/x/all.fasta"), 10));
}
TEST(OverwriteDialog, AsksWithTheOrdinaryCursorDuringAWaitCursor)
{
    // A wait cursor is pushed, as a running batch would hold it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<Qt::CursorShape> whileAsking;
    whenDialogOpens([&](QDialog& dialog) {
        // Records the override cursor's shape while the dialog is open.
        if (const QCursor* cursor = QApplication::overrideCursor())
            whileAsking = cursor->shape();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    OverwriteDialogPrompt prompt;
    prompt.askOverwrite(QStringLiteral("/x/a.scf"));
    // Afterwards the wait cursor is on top again, so the prompt restored what it replaced; the
    // test then pops its own override.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor); // the batch's, back again
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(whileAsking, Qt::ArrowCursor);
}

} // namespace

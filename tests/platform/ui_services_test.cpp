#include "platform/ui_services.h"

#include <gtest/gtest.h>

TEST(UiServices, ScriptedRecordsMessagesAndAnswersFromQueue)
{
    ScriptedUiServices scripted;
    ScopedUiServices scope(scripted);
    scripted.queueAnswer(MessageAnswer::no);
    EXPECT_EQ(uiServices().messageBox(QStringLiteral("Overwrite?"), MessageIcon::question, MessageButtons::yesNo),
              MessageAnswer::no);
    // An empty queue takes the first button.
    EXPECT_EQ(uiServices().messageBox(QStringLiteral("Again?"), MessageIcon::question, MessageButtons::yesNo),
              MessageAnswer::yes);
    EXPECT_EQ(uiServices().messageBox(QStringLiteral("Done"), MessageIcon::information), MessageAnswer::ok);
    uiServices().beep();
    ASSERT_EQ(scripted.messages.size(), 3u);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Overwrite?"));
    EXPECT_EQ(scripted.messages[2].icon, MessageIcon::information);
    EXPECT_EQ(scripted.beeps, 1);
}

TEST(UiServices, ScopeRestoresPreviousServices)
{
    ScriptedUiServices outer;
    ScriptedUiServices inner;
    ScopedUiServices a(outer);
    {
        ScopedUiServices b(inner);
        uiServices().messageBox(QStringLiteral("x"), MessageIcon::none);
    }
    uiServices().messageBox(QStringLiteral("y"), MessageIcon::none);
    EXPECT_EQ(inner.messages.size(), 1u);
    EXPECT_EQ(outer.messages.size(), 1u);
}

TEST(UiServices, ConsoleNeverWaitsAndAnswersNegativelyByDefault)
{
    ConsoleUiServices console;
    testing::internal::CaptureStderr();
    EXPECT_EQ(console.messageBox(QStringLiteral("Replace it?\r\n"), MessageIcon::question, MessageButtons::yesNo),
              MessageAnswer::no);
    console.setQuestionAnswer(MessageAnswer::yes);
    EXPECT_EQ(console.messageBox(QStringLiteral("Replace it?"), MessageIcon::question, MessageButtons::yesNo),
              MessageAnswer::yes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Replace it?\nReplace it?\n");
}

TEST(UiServices, ScriptedDialogsRecordRequestsAndCancelWhenNoAnswerIsQueued)
{
    ScriptedUiServices scripted;
    ScopedUiServices scope(scripted);
    scripted.openAnswers.push_back(OpenFileChoice{{"/t/a.ab1", "/t/b.scf"}, 2});
    OpenFileRequest request;
    request.multiple = true;
    request.folder = "/t";
    const auto chosen = uiServices().openFileDialog(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->paths, QStringList({"/t/a.ab1", "/t/b.scf"}));
    EXPECT_EQ(chosen->filter, 2);
    EXPECT_FALSE(uiServices().openFileDialog(request));
    ASSERT_EQ(scripted.openRequests.size(), 2u);
    EXPECT_TRUE(scripted.openRequests[0].multiple);

    scripted.folderAnswers.push_back(QString("/out"));
    EXPECT_EQ(uiServices().folderDialog("Folder", "/in"), QString("/out"));
    EXPECT_FALSE(uiServices().folderDialog("Folder", "/in"));
    EXPECT_EQ(scripted.folderRequests, (std::vector<QString>{"/in", "/in"}));

    scripted.colorAnswers.push_back(makeColorRef(1, 2, 3));
    EXPECT_EQ(uiServices().chooseColor(0), makeColorRef(1, 2, 3));
    EXPECT_FALSE(uiServices().chooseColor(0));

    EXPECT_TRUE(uiServices().setClipboardText("ACGT"));
    EXPECT_EQ(uiServices().clipboardText(), "ACGT");
    scripted.clipboardWorks = false;
    EXPECT_FALSE(uiServices().setClipboardText("TTTT"));
    EXPECT_EQ(uiServices().clipboardText(), "ACGT");
}

TEST(UiServices, ConsoleCancelsDialogsAndWritesAddressesToStandardError)
{
    ConsoleUiServices console;
    EXPECT_FALSE(console.openFileDialog({}));
    EXPECT_FALSE(console.folderDialog("Folder", "/in"));
    EXPECT_FALSE(console.chooseColor(0));
    EXPECT_TRUE(console.setClipboardText("ACGT"));
    EXPECT_EQ(console.clipboardText(), "ACGT");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(console.openUrl("https://example.org/blast"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "https://example.org/blast\n");
}

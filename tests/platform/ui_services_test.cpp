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

// "Enhance with Lumicall" on a document: the reload, the question before a
// second run, and the edited base calls sent for an edited document.

#include "lumicall_fixture.h"

#include "enhance/lumicall_single_command.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A document that notes what the command did to it.
class NotingDocument : public LumicallDocument {
public:
    // Stands in for an open document: the test sets what it reports and reads back what the
    // command did to it.
    explicit NotingDocument(QString path) : m_path(std::move(path)) {}

    bool holdsAbifImage() const override { return abif; }
    QString path() const override { return m_path; }
    QString sampleName() const override { return QStringLiteral("S1"); }
    bool enhanced() const override { return isEnhanced; }
    void setEnhanced(bool value) override { isEnhanced = value; }
    bool hasEdits() const override { return edited; }
    // Counts each question and reports a cancel when cancelSave is set.
    bool saveModified() override
    {
        ++saveQuestions;
        return !cancelSave;
    }
    // Checks the trace at once, because the command removes the enhanced copy after the reload.
    void reload(const QString& trace) override
    {
        reloadedFrom = trace;
        reloadedEnhanced = isEnhancedTrace(trace);
    }
    void showStatus(const QString& text) override { status = text; }

    // Each test sets abif, isEnhanced, edited and cancelSave between runs; the remaining fields
    // are read back.
    bool abif = true;
    bool isEnhanced = false;
    bool edited = false;
    bool cancelSave = false;
    int saveQuestions = 0;
    QString reloadedFrom;
    bool reloadedEnhanced = false;
    QString status;

private:
    QString m_path;
};

// The exact question the command asks before processing an enhanced document again.
const QString againQuestion = QStringLiteral(
    "This file has already been processed with Lumicall. Are you sure you want to process it again?");

class LumicallSingleCommandTest : public LumicallFixture {
protected:
    // Holds an empty path when the shared sample is missing, which each test takes as its cue to
    // skip.
    NotingDocument document()
    {
        const QStringList files = traceFiles(1);
        return NotingDocument(files.value(0));
    }
};

TEST_F(LumicallSingleCommandTest, SuccessReloadsTheEnhancedTraceAndCleansUp)
{
    NotingDocument doc = document();
    if (doc.path().isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    runLumicallSingleCommand(nullptr, doc);

    // Success means one upload, a reload from an enhanced t0.ab1 in a folder other than the
    // document's, one save question, and a status line built from the sample name, the result text
    // and both base counts.
    EXPECT_EQ(service.count("PUT"), 1);
    EXPECT_TRUE(doc.reloadedEnhanced);
    EXPECT_EQ(QFileInfo(doc.reloadedFrom).fileName(), QStringLiteral("t0.ab1"));
    EXPECT_NE(QFileInfo(doc.reloadedFrom).absolutePath(), QFileInfo(doc.path()).absolutePath());
    EXPECT_TRUE(doc.isEnhanced);
    EXPECT_EQ(doc.saveQuestions, 1);
    EXPECT_EQ(doc.status, QStringLiteral("Sample: S1   Lumicall: Success, 412 bases in, 587 bases out"));
    // The enhanced copy and the log are gone; the document's own file is untouched.
    EXPECT_FALSE(QFileInfo::exists(doc.reloadedFrom));
    // The log in the enhanced copy's folder is removed along with the copy.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(doc.reloadedFrom).absolutePath() + QStringLiteral("/lumicall.log")));
    EXPECT_FALSE(isEnhancedTrace(doc.path()));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(LumicallSingleCommandTest, SecondRunAsksFirst)
{
    NotingDocument doc = document();
    if (doc.path().isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    runLumicallSingleCommand(nullptr, doc);
    ASSERT_TRUE(doc.isEnhanced);

    // The answer is queued before the run because the scripted message box takes the next one when
    // asked; No stops the run before any upload.
    m_ui.queueAnswer(MessageAnswer::no);
    runLumicallSingleCommand(nullptr, doc);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, againQuestion);
    EXPECT_EQ(m_ui.messages[0].icon, MessageIcon::question);
    EXPECT_EQ(m_ui.messages[0].buttons, MessageButtons::yesNo);
    EXPECT_EQ(service.count("PUT"), 1);

    // Yes lets the run go on, and it uploads a second time.
    m_ui.queueAnswer(MessageAnswer::yes);
    runLumicallSingleCommand(nullptr, doc);
    EXPECT_EQ(service.count("PUT"), 2);
}

TEST_F(LumicallSingleCommandTest, FailedRunLeavesTheDocumentAndDoesNotAskNextTime)
{
    NotingDocument doc = document();
    if (doc.path().isEmpty())
        GTEST_SKIP() << "no shared sample";
    // The double answers with code 34, whose text then appears in the status.
    auto& service = startDouble({"--service-code", "34"});
    runLumicallSingleCommand(nullptr, doc);
    // A failed run neither reloads nor marks the document enhanced, yet the status still shows the
    // text and both counts.
    EXPECT_TRUE(doc.reloadedFrom.isEmpty());
    EXPECT_FALSE(doc.isEnhanced);
    EXPECT_EQ(doc.status,
              QStringLiteral("Sample: S1   Lumicall: Processing exceeds time limit, 412 bases in, 587 bases out"));

    // The document was never marked enhanced, so the second run asks nothing and uploads again.
    runLumicallSingleCommand(nullptr, doc);
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(service.count("PUT"), 2);
}

TEST_F(LumicallSingleCommandTest, EditedDocumentSendsItsEditedBasecallsWithoutChangingTheSetting)
{
    NotingDocument doc = document();
    if (doc.path().isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    ASSERT_FALSE(enhancementSettings().advanced.useEditedBasecalls);

    runLumicallSingleCommand(nullptr, doc);
    // Reset so that the second run goes ahead without the question.
    doc.isEnhanced = false;
    doc.edited = true;
    runLumicallSingleCommand(nullptr, doc);

    const QStringList sent = uploadedOptions(service);
    ASSERT_EQ(sent.size(), 2);
    // Only the upload made after the document gained edits carries " -eb yes", and the stored
    // setting stays off.
    EXPECT_FALSE(sent[0].contains(QStringLiteral(" -eb yes"))) << sent[0].toStdString();
    EXPECT_TRUE(sent[1].contains(QStringLiteral(" -eb yes"))) << sent[1].toStdString();
    EXPECT_FALSE(enhancementSettings().advanced.useEditedBasecalls);
}

TEST_F(LumicallSingleCommandTest, SettingOnSendsEditedBasecallsOnlyForAnEditedDocument)
{
    NotingDocument doc = document();
    if (doc.path().isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    // The setting alone does not send edited base calls, because the document must have edits as
    // well; the run leaves the setting on.
    enhancementSettings().advanced.useEditedBasecalls = true;
    runLumicallSingleCommand(nullptr, doc);
    ASSERT_EQ(uploadedOptions(service).size(), 1);
    EXPECT_FALSE(uploadedOptions(service)[0].contains(QStringLiteral(" -eb yes")));
    EXPECT_TRUE(enhancementSettings().advanced.useEditedBasecalls);
}

// Without an ABIF image the command stops before asking to save, and with a cancelled save it
// stops after the one question; neither case uploads or sets a status.
TEST_F(LumicallSingleCommandTest, NothingIsSentWithoutAnAbifImageOrWhenSavingIsCancelled)
{
    NotingDocument doc = document();
    if (doc.path().isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    doc.abif = false;
    runLumicallSingleCommand(nullptr, doc);
    doc.abif = true;
    doc.cancelSave = true;
    runLumicallSingleCommand(nullptr, doc);
    EXPECT_EQ(service.count("PUT"), 0);
    EXPECT_EQ(doc.saveQuestions, 1);
    EXPECT_TRUE(doc.status.isEmpty());
}

} // namespace

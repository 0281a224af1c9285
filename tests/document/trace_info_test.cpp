// The texts of the file information dialog for ABIF, SCF and ZTR files,
// the G+C percentage, the comment lines shown as other information, the
// vector names, and what the dialog's OK does to the document.

#include "document_fixture.h"

#include "analysis/vector_library.h"
#include "document/trace_info.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TraceInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        ASSERT_TRUE(folder.isValid());
    }
    TraceInfoTexts open(const char* name)
    {
        EXPECT_TRUE(doc.OpenFile(copySharedTrace(QString::fromLatin1(name), folder)));
        return traceInfoTexts(doc.record(), doc.GetPathName(), CVectorSeqs());
    }
    // "n bases in p scans. G+C = " with the document's own counts.
    QString lengthStart() const
    {
        return QStringLiteral("%1 bases in %2 scans. G+C = ")
            .arg(doc.record().edited.size())
            .arg(doc.record().traces.pointCount);
    }

    ScriptedUiServices ui;
    ScopedUiServices scope{ui};
    QTemporaryDir folder;
    CTraceFile doc;
};

TEST_F(TraceInfo, AbifFileShowsItsRunAndSourceEntries)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const TraceInfoTexts texts = open("3730.ab1");
    EXPECT_FALSE(texts.fromScf);
    EXPECT_EQ(texts.sample, QStringLiteral("226032_C-ME-18_pCAGseqF"));
    EXPECT_EQ(texts.file, doc.GetPathName());
    EXPECT_EQ(texts.instrument, QStringLiteral("ABI-3730-XL-1404-021"));
    EXPECT_FALSE(texts.dyeSet.isEmpty());
    EXPECT_FALSE(texts.analysis.isEmpty());
    EXPECT_EQ(texts.lane, QStringLiteral("77"));
    EXPECT_EQ(texts.runStarted, doc.record().runStart.text());
    EXPECT_TRUE(texts.runStarted.contains(QStringLiteral("Dec 12, 2009")));
    EXPECT_EQ(texts.runEnded, doc.record().runStop.text());
    EXPECT_NE(texts.runEnded, texts.runStarted);
    EXPECT_EQ(texts.spacing, QStringLiteral("14.20"));
    EXPECT_TRUE(texts.signal.contains(QStringLiteral("G:500")));
    EXPECT_TRUE(texts.length.startsWith(lengthStart()));
    EXPECT_TRUE(texts.length.endsWith(QStringLiteral("%1%").arg(gcPercent(doc.record().edited))));
    EXPECT_EQ(texts.leftVector, QStringLiteral("Not found"));
    EXPECT_EQ(texts.rightVector, QStringLiteral("Not found"));
    EXPECT_TRUE(texts.otherInformation.isEmpty());
}

TEST_F(TraceInfo, ScfFileShowsCommentValuesAndTheOtherKeys)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const TraceInfoTexts texts = open("310_v3.scf");
    EXPECT_TRUE(texts.fromScf);
    EXPECT_EQ(texts.sample, QStringLiteral("D11F"));
    EXPECT_EQ(texts.instrument, QStringLiteral("ABI PRISM 310"));
    // No BCSW or TPSW in this file: the analysis comes from VER2.
    EXPECT_EQ(texts.analysis, QStringLiteral("ABI 1.6.0"));
    EXPECT_TRUE(texts.dyeSet.isEmpty());
    EXPECT_EQ(texts.lane, QStringLiteral("15"));
    EXPECT_EQ(texts.spacing, QStringLiteral("13.84"));
    EXPECT_EQ(texts.comment, doc.record().comment);
    EXPECT_EQ(texts.otherInformation,
              QStringLiteral("DATE=Thu 19 Feb 01:19:30 2009 to Thu 19 Feb 04:04:15 2009\r\n"
                             "MODL=310 \r\n"
                             "MTXF=Seq E 260100.mtx\r\n"
                             "BCAL=Basecaller-310POP6.bcp\r\n"
                             "VER1=ABI PRISM 310 Collection 3.1.0\r\n"
                             "CONV=makeSCF V3.06\r\n"
                             "DATF=ABI\r\n"
                             "DATN=310.ab1\r\n"));
}

TEST_F(TraceInfo, ZtrFileShowsNoSourceEntries)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const TraceInfoTexts texts = open("3730_ztr1.ztr");
    EXPECT_FALSE(texts.fromScf);
    EXPECT_TRUE(texts.instrument.isEmpty());
    EXPECT_TRUE(texts.dyeSet.isEmpty());
    EXPECT_TRUE(texts.analysis.isEmpty());
    EXPECT_TRUE(texts.otherInformation.isEmpty());
    EXPECT_TRUE(texts.length.startsWith(lengthStart()));
}

TEST(TraceInfoTexts, OptionalFieldsStayEmptyWithoutTheirValues)
{
    TraceRecord record = madeUpRecord(4);
    record.lane = -1;
    record.basecallStart = -1;
    record.spacing = 0.0f;
    record.runStart = RunDateTime{};
    record.runStop.year = 2020;
    const TraceInfoTexts texts = traceInfoTexts(record, QString(), CVectorSeqs());
    EXPECT_TRUE(texts.lane.isEmpty());
    EXPECT_TRUE(texts.basecallStart.isEmpty());
    EXPECT_TRUE(texts.spacing.isEmpty());
    EXPECT_TRUE(texts.runStarted.isEmpty());
    // A stop without a start is not shown either.
    EXPECT_TRUE(texts.runEnded.isEmpty());
}

TEST(TraceInfoTexts, BasecallStartZeroIsShown)
{
    TraceRecord record = madeUpRecord(4);
    record.basecallStart = 0;
    EXPECT_EQ(traceInfoTexts(record, QString(), CVectorSeqs()).basecallStart, QStringLiteral("0"));
}

TEST(TraceInfoTexts, VectorNamesComeFromTheLibraryEvenAfterTheTrimWasUndone)
{
    VectorEntry left;
    left.id = 11;
    left.description = QStringLiteral("pUC19 forward");
    VectorEntry right;
    right.id = 12;
    right.description = QStringLiteral("pUC19 reverse");
    const CVectorSeqs library({left, right});
    TraceRecord record = madeUpRecord(8);
    record.leftTrim = -1;
    record.rightTrim = -1;
    record.leftVector = 11;
    record.rightVector = 99;
    const TraceInfoTexts texts = traceInfoTexts(record, QString(), library);
    EXPECT_EQ(texts.leftVector, QStringLiteral("pUC19 forward"));
    EXPECT_EQ(texts.rightVector, QStringLiteral("Not found"));
}

CBaseCalls callsOf(const char* letters)
{
    CBaseCalls calls;
    for (const char* c = letters; *c; ++c)
        calls.bases.push_back(uint8_t(*c));
    return calls;
}

TEST(GcPercent, CountsStrongAndWeakLettersInWholePercent)
{
    const struct {
        const char* bases;
        int32_t percent;
    } cases[] = {
        {"", 0},          {"NNN", 0},     {"ACGT", 50},    {"acgt", 50}, {"GGG", 100},
        {"ATU", 0},       {"WS", 50},     {"CCA", 66},     {"GCAN-", 66}, {"sA", 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gcPercent(callsOf(c.bases)), c.percent) << c.bases;
}

TEST(OtherCommentLines, LeavesOutTheKeysShownElsewhere)
{
    const struct {
        const char* block;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"MODL=3730\n", "MODL=3730\r\n"},
        {"MODL=3730", "MODL=3730\r\n"},
        {"NAME=x\nSMPL=x\nDYEP=x\nCLRG=1,2\nRevC=1\nLANE=3\nPRIM=p\nRUND=r\nSPAC=1\nSIGN=s\nBCSW=b\nVER2=v\nMACH=m\nCOMM=c\n", ""},
        {"CM00=a\nCM17=b\nCM1=c\nCMXY=d\n", "CM1=c\r\nCMXY=d\r\n"},
        // Keys are compared with their letter case.
        {"name=x\nREVC=1\n", "name=x\r\nREVC=1\r\n"},
        // The key ends at the first "=".
        {"MACHX=1\nTPSW=a=b\n", "MACHX=1\r\nTPSW=a=b\r\n"},
        {"DATF=ABI\r\nNAME=x\r\n", "DATF=ABI\r\n"},
        {"NOTE without value\n", "NOTE without value\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(otherCommentLines(QByteArray(c.block)), QString::fromLatin1(c.shown)) << c.block;
}

TEST(OtherCommentLines, EndsAtTheFirstZeroByte)
{
    const QByteArray block("MODL=1\n\0XTRA=2\n", 15);
    EXPECT_EQ(otherCommentLines(block), QStringLiteral("MODL=1\r\n"));
}

class ApplyTraceInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        doc.AddView(&view);
    }
    void TearDown() override { doc.RemoveView(&view); }
    void reset()
    {
        doc.mutableRecord() = madeUpRecord(10);
        doc.mutableRecord().sampleName = QStringLiteral("sample");
        doc.mutableRecord().comment = QStringLiteral("first\r\nsecond");
        doc.SetModifiedFlag(false);
        view.updates.clear();
    }

    CTraceFile doc;
    RecordingView view;
};

TEST_F(ApplyTraceInfo, UnchangedTextsLeaveTheDocumentAlone)
{
    EXPECT_FALSE(applyTraceInfo(doc, QStringLiteral("sample"), QStringLiteral("first\r\nsecond")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.updates.empty());
}

TEST_F(ApplyTraceInfo, EitherChangedTextMarksTheDocumentAndTellsTheViews)
{
    const struct {
        const char* sample;
        const char* comment;
    } cases[] = {{"other", "first\r\nsecond"}, {"sample", "first\nsecond"}, {"other", "changed"}};
    for (const auto& c : cases) {
        reset();
        EXPECT_TRUE(applyTraceInfo(doc, QString::fromLatin1(c.sample), QString::fromLatin1(c.comment)));
        EXPECT_EQ(doc.record().sampleName, QString::fromLatin1(c.sample));
        EXPECT_EQ(doc.record().comment, QString::fromLatin1(c.comment));
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(view.updates.size(), 1u);
        ASSERT_TRUE(view.updates[0].hasHint);
        EXPECT_EQ(view.updates[0].hint.kind, CRange::HintSampleName);
        EXPECT_FALSE(doc.CanUndo()) << "the new texts are no undo step";
    }
}

TEST_F(ApplyTraceInfo, UndoingBackToTheSavePointKeepsAChangedCommentModified)
{
    doc.ReplaceBase(2, 'T');
    ASSERT_TRUE(applyTraceInfo(doc, QStringLiteral("sample"), QStringLiteral("new comment")));
    doc.Undo();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.record().comment, QStringLiteral("new comment"));
}

} // namespace

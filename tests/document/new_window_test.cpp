// What a document gets before a new window first shows it: the longest-ORF
// frame when "Auto Frame" is on, then the opening trims.

#include "document_fixture.h"

#include "document/new_window.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Its best frame lies on the reverse strand, frame 1.
constexpr char otherStrandRead[] = "TCTCCTCGGGTAACTAATTAATCTCAGCCA";
constexpr char otherStrandReversed[] = "TGGCTGAGATTAATTAGTTACCCGAGGAGA";

class NewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        settings::openTrim5Opt = true; // fixed opening trims: 4 bases off, 20 kept
        settings::exportTrim5 = 4;
        settings::exportLength = 20;
        TraceRecord& record = doc.mutableRecord();
        record = madeUpRecord(30);
        for (size_t i = 0; i < 30; ++i)
            record.edited.bases[i] = uint8_t(otherStrandRead[i]);
        doc.AddView(&view);
    }

    std::string bases() const
    {
        const auto& b = doc.record().edited.bases;
        return std::string(b.begin(), b.end());
    }
    int32_t firstKept() const { return doc.record().edited.indexAtPosition(doc.record().leftTrim); }

    ScriptedUiServices ui;
    ScopedUiServices scope{ui};
    CTraceFile doc;
    RecordingView view;
};

TEST_F(NewWindow, AutoFrameChoosesTheFrameBeforeTheOpeningTrims)
{
    settings::autoFrame = true;
    EXPECT_EQ(prepareForNewWindow(doc), 1);
    EXPECT_EQ(bases(), otherStrandReversed);
    EXPECT_TRUE(doc.record().reversed);
    // The views learn the frame.
    bool frameHint = false;
    for (const RecordingView::Update& update : view.updates)
        frameHint = frameHint || (update.hasHint && update.hint.kind == CRange::HintFrame && update.hint.start == 1);
    EXPECT_TRUE(frameHint);
    // Trimmed after the reversal: trims set before it would have been
    // mirrored, leaving 6 bases before the left one.
    EXPECT_EQ(firstKept(), 4);
    EXPECT_NE(doc.record().rightTrim, -1);
}

TEST_F(NewWindow, WithoutAutoFrameOnlyTheTrims)
{
    settings::autoFrame = false;
    EXPECT_EQ(prepareForNewWindow(doc), 0);
    EXPECT_EQ(bases(), otherStrandRead);
    EXPECT_FALSE(doc.record().reversed);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(firstKept(), 4);
}

TEST_F(NewWindow, AnEmptyDocumentStaysAsItIs)
{
    settings::autoFrame = true;
    doc.DeleteContents();
    view.updates.clear();
    EXPECT_EQ(prepareForNewWindow(doc), 0);
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_EQ(doc.record().leftTrim, -1);
    EXPECT_TRUE(view.updates.empty());
}

} // namespace

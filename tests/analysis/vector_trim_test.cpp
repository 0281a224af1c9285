#include "analysis/fixed_trims.h"
#include "analysis/opening_trims.h"
#include "analysis/vector_trim.h"

#include "support/shared_traces.h"
#include "vector_test_support.h"

#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/exception.h"
#include "platform/ui_services.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t kVectorId = 1201;
constexpr int32_t kAdapterId = 1202;
constexpr int32_t kVectorStart = 8;  // the vector covers bases 8 … 37
constexpr int32_t kInsertStart = 38; // first base after it
constexpr int32_t kAdapterFromEnd = 70;

const std::string kVector = randomBases(30, 101);
const std::string kAdapter = randomBases(25, 202);

// The vector at the 5' end, the adapter listed forward but meant for either
// end, so that its reverse complement is found at the 3' end.
CVectorSeqs testLibrary()
{
    return CVectorSeqs({vectorEntry(u"cloning vector"_s, kVector, kVectorAt5Prime, kVectorId),
                        vectorEntry(u"adapter"_s, kAdapter, kVectorAtEitherEnd, kAdapterId)});
}

struct Read {
    QString name;
    TraceRecord record;
    int32_t adapterStart = 0;
};

// Every shared trace with a read long enough, with the vector written over
// its start and the reverse-complemented adapter over its end.
std::vector<Read> preparedReads()
{
    std::vector<Read> reads;
    for (const QString& name : sharedTraceFiles()) {
        Read read;
        read.name = name;
        try {
            loadTrace(sharedTracePath(name), read.record);
        } catch (const CException&) {
            continue; // not a trace, or none this program reads
        }
        CBaseCalls& calls = read.record.edited;
        if (calls.size() < 300)
            continue;
        read.adapterStart = calls.size() - kAdapterFromEnd;
        overwriteBases(calls, kVectorStart, kVector);
        overwriteBases(calls, read.adapterStart, reverseComplementText(kAdapter));
        read.record.leftTrim = read.record.rightTrim = -1;
        read.record.leftVector = read.record.rightVector = -1;
        reads.push_back(std::move(read));
    }
    return reads;
}

// The prepared 3730 read, which has quality values.
Read prepared3730()
{
    for (Read& read : preparedReads())
        if (read.name == u"3730.ab1"_s)
            return std::move(read);
    ADD_FAILURE() << "3730.ab1 gave no read";
    return {};
}

TEST(VectorTrim, SharedReadsAreTrimmedAtTheVectorAndTheAdapter)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const std::vector<Read> reads = preparedReads();
    ASSERT_GE(reads.size(), 5u);
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name.toStdString());
        const CBaseCalls& calls = read.record.edited;
        const int32_t points = read.record.traces.pointCount;
        const VectorTrimResult result = vectorTrim(read.record, testLibrary(), 85);
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.trims.leftTrim, calls.boundaryBefore(kInsertStart, points));
        EXPECT_EQ(result.trims.rightTrim, calls.boundaryBefore(read.adapterStart, points));
        EXPECT_EQ(result.trims.leftVector, kVectorId);
        EXPECT_EQ(result.trims.rightVector, kAdapterId);
        // The bases kept are exactly those between the two.
        EXPECT_EQ(calls.indexAtPosition(result.trims.leftTrim), kInsertStart);
        EXPECT_EQ(calls.indexAtPosition(result.trims.rightTrim), read.adapterStart);
    }
}

TEST(VectorTrim, ReversedDocumentsAreTrimmedAtTheSameBases)
{
    SKIP_WITHOUT_SHARED_TRACES();
    for (Read& read : preparedReads()) {
        SCOPED_TRACE(read.name.toStdString());
        const VectorTrimResult forward = vectorTrim(read.record, testLibrary(), 85);
        TraceRecord shown = read.record;
        shown.reverseComplement();
        const VectorTrimResult reversed = vectorTrim(shown, testLibrary(), 85);
        EXPECT_TRUE(reversed.found);
        applyTrimState(shown, reversed.trims);
        shown.reverseComplement();
        EXPECT_EQ(trimStateOf(shown), forward.trims);
    }
}

TEST(VectorTrim, VectorsAreLookedForOnlyAfterAnExistingLeftTrim)
{
    SKIP_WITHOUT_SHARED_TRACES();
    Read read = prepared3730();
    TraceRecord& record = read.record;
    const CBaseCalls& calls = record.edited;
    const int32_t points = record.traces.pointCount;
    // Only the adapter in the library: the left trim stays where it was.
    const CVectorSeqs adapterOnly({testLibrary().entries()[1]});
    record.leftTrim = calls.boundaryBefore(100, points);
    VectorTrimResult result = vectorTrim(record, adapterOnly, 85);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.trims.leftTrim, record.leftTrim);
    EXPECT_EQ(result.trims.leftVector, -1);
    EXPECT_EQ(result.trims.rightTrim, calls.boundaryBefore(read.adapterStart, points));
    // A left trim past the adapter leaves nothing to search at the 3' end.
    record.leftTrim = calls.boundaryBefore(read.adapterStart + 10, points);
    result = vectorTrim(record, adapterOnly, 85);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.trims.rightTrim, -1);
    EXPECT_EQ(result.trims.rightVector, -1);
}

TEST(TrimVectorSequencesCommand, TrimsRecordsAStepEachTimeOrSaysNothingWasFound)
{
    SKIP_WITHOUT_SHARED_TRACES();
    Read read = prepared3730();
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    TraceRecord& record = read.record;
    const CVectorSeqs library = testLibrary();
    // A hand-set right trim is replaced by the adapter's.
    record.rightTrim = record.traces.pointCount - 5;
    const TrimState untrimmed = trimStateOf(record);

    const VectorTrimCommandResult first = trimVectorSequences(record, library, 85);
    EXPECT_TRUE(first.recordUndo);
    EXPECT_EQ(first.previous, untrimmed);
    const TrimState trimmed = trimStateOf(record);
    EXPECT_EQ(trimmed, vectorTrim(record, library, 85).trims);
    EXPECT_EQ(trimmed.leftVector, kVectorId);

    // Twice: the same trims, and a second step to record.
    const VectorTrimCommandResult second = trimVectorSequences(record, library, 85);
    EXPECT_TRUE(second.recordUndo);
    EXPECT_EQ(second.previous, trimmed);
    EXPECT_EQ(trimStateOf(record), trimmed);
    EXPECT_TRUE(ui.messages.empty());

    // No match: the vector trims are cleared, a hand trim stays, nothing to record.
    record.rightTrim = record.traces.pointCount - 5;
    record.rightVector = -1;
    const CVectorSeqs unrelated({vectorEntry(u"other"_s, randomBases(30, 303), kVectorAtEitherEnd, 9)});
    const VectorTrimCommandResult none = trimVectorSequences(record, unrelated, 85);
    EXPECT_FALSE(none.recordUndo);
    EXPECT_EQ(trimStateOf(record), (TrimState{-1, record.traces.pointCount - 5, -1, -1}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"No vector sequences were found."_s);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::ok);
}

TEST(TrimVectorSequencesCommand, NeedsATraceAndAVisibleEntry)
{
    VectorEntry hidden = vectorEntry(u"hidden"_s, kVector, kVectorAt5Prime, 1);
    hidden.hidden = true;
    TraceRecord record;
    EXPECT_FALSE(canTrimVectorSequences(record, testLibrary()));
    record.traces.channelCount = 4;
    EXPECT_TRUE(canTrimVectorSequences(record, testLibrary()));
    EXPECT_FALSE(canTrimVectorSequences(record, CVectorSeqs({hidden})));
}

TEST(OpeningTrims, VectorThenQualityThenFixedTrimsAsAsked)
{
    SKIP_WITHOUT_SHARED_TRACES();
    Read read = prepared3730();
    ASSERT_TRUE(read.record.hasQuality);
    const CVectorSeqs vectorOnly({testLibrary().entries()[0]});
    OpeningTrimOptions options;
    options.vectorTrim = true;
    options.qualityTrim = true;
    options.fixedTrims = true;

    // The vector sets the left trim, quality trimming then fills only the
    // right end, scanning from the left trim; the fixed trims come last.
    TraceRecord expected = read.record;
    applyTrimState(expected, vectorTrim(expected, vectorOnly, options.vectorScore).trims);
    ASSERT_EQ(expected.leftVector, kVectorId);
    ASSERT_EQ(expected.rightTrim, -1);
    applyTrimState(expected, qualityTrim(expected, options.quality, false));
    ASSERT_NE(expected.rightTrim, -1);
    ASSERT_EQ(expected.leftVector, kVectorId);

    applyFixedTrims(expected, options.trim5, options.length);
    TraceRecord record = read.record;
    options.trim5 = 10;
    options.length = 100;
    ApplyOpeningTrims(record, vectorOnly, options);
    EXPECT_EQ(trimStateOf(record), trimStateOf(expected));

    // Without quality trimming the fixed length counts from the vector's trim.
    record = read.record;
    options.qualityTrim = false;
    ApplyOpeningTrims(record, vectorOnly, options);
    const int32_t left = record.edited.indexAtPosition(record.leftTrim);
    EXPECT_EQ(record.leftVector, kVectorId);
    EXPECT_EQ(record.edited.indexAtPosition(record.rightTrim), left + 100);

    // Nothing asked for: nothing changes and the fixed trims are not applied.
    record = read.record;
    OpeningTrimOptions nothing;
    nothing.trim5 = 10;
    nothing.length = 100;
    ApplyOpeningTrims(record, vectorOnly, nothing);
    EXPECT_EQ(trimStateOf(record), trimStateOf(read.record));
}

} // namespace

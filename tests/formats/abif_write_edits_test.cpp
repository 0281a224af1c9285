// Edited ABIF documents saved as ABIF: what the record changed is written
// from the record, everything else of the source stays, and reading the file
// gives the edited record back.

#include "abif_fixture.h"
#include "abif_write_checks.h"
#include "formats/abif_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Ten bases with peaks at 4, 14, … 94 in 100 points; CLRG 1 = 1 and
// CLRG 2 = 3 give the trims 11 and 41.
AbifFixture sourceFixture()
{
    AbifFixture f;
    f.standardChannels(100); // with FWO_ 1 = GATC
    std::vector<int> peaks;
    for (int i = 0; i < 10; ++i)
        peaks.push_back(4 + 10 * i);
    f.shorts("CCut", 1, {5, 48});
    f.shorts("CLRG", 1, {1}).shorts("CLRG", 2, {3});
    f.pString("CMNT", 1, "old comment");
    f.shorts("LANE", 1, {7});
    f.chars("PBAS", 1, "ACGTACGTAC").chars("PBAS", 2, "ACGTTCGTAC");
    f.bytes("PCON", 1, {20, 30, 40, 50, 10, 20, 30, 40, 50, 10}).bytes("PCON", 2, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    f.shorts("PLOC", 1, peaks).shorts("PLOC", 2, peaks);
    f.date(1, 2019, 3, 7).time(1, 14, 5, 9);
    f.shorts("RevC", 1, {0});
    f.shorts("S/N%", 1, {10, 20, 30, 40});
    f.pString("SMPL", 1, "old name");
    f.add({"USER", 1, 1024, 1, 7, QByteArray("private")});
    return f;
}

class AbifWriteEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = readTrace(sourceFixture().write(dir.path(), QStringLiteral("source.ab1")));
        ASSERT_EQ(source.edited.size(), 10);
        ASSERT_EQ(source.leftTrim, 11);
        ASSERT_EQ(source.rightTrim, 41);
    }

    TraceRecord save(const TraceRecord& r) { return writeAndRead(r, saved()); }
    QString saved() const { return dir.filePath(QStringLiteral("saved.ab1")); }

    QTemporaryDir dir;
    TraceRecord source;
};

TEST_F(AbifWriteEdits, UnchangedSaveKeepsForeignEntriesAndDropsOnlyWhatIsRebuilt)
{
    const TraceRecord back = save(source);
    expectSameRecord(source, back);
    const CAbiRead& out = back.abif;
    EXPECT_EQ(entryData(out, findEntry(out, "USER", 1)), QByteArray("private"));
    EXPECT_EQ(findEntry(out, "CCut", 1), -1);
    EXPECT_EQ(findEntry(out, "RevC", 1), -1); // not reversed: RevC 1 = 0 is not written again
    // Raw channels are copied, not rewritten.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(entryData(out, findEntry(out, "DATA", n)), entryData(source.abif, findEntry(source.abif, "DATA", n)));
}

TEST_F(AbifWriteEdits, ChangedBasesAndQualityReadBackWhileOriginalCallsStay)
{
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("edit.ab1")));
    r.edited.bases[2] = 'n';
    r.edited.splice(5, 0, 1); // insert a base between peaks 44 and 54
    r.edited.bases[5] = 'R';
    r.edited.positions[5] = 49;
    r.edited.quality[5] = 33;
    r.edited.splice(8, 2, 0); // and delete two
    const TraceRecord back = save(r);
    expectSameCalls(r.edited, back.edited, "edited");
    expectSameCalls(source.original, back.original, "original");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.edited.bases.data()), back.edited.size()),
              QByteArray("ACnTARCGC"));
}

struct TrimCase {
    int32_t left;
    int32_t right;
    int32_t readLeft;  // the trims as the reader places them between peaks
    int32_t readRight;
    bool clrg;
};

class AbifWriteTrims : public AbifWriteEdits, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(AbifWriteTrims, TrimsTravelAsBaseIndicesInClrg)
{
    const TrimCase& c = GetParam();
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("trim.ab1")));
    r.leftTrim = c.left;
    r.rightTrim = c.right;
    const TraceRecord back = save(r);
    EXPECT_EQ(back.leftTrim, c.readLeft);
    EXPECT_EQ(back.rightTrim, c.readRight);
    EXPECT_EQ(findEntry(back.abif, "CLRG", 1) >= 0, c.clrg);
    EXPECT_EQ(findEntry(back.abif, "CLRG", 2) >= 0, c.clrg);
    EXPECT_EQ(findEntry(back.abif, "CCut", 1), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbifWriteTrims,
                         ::testing::Values(TrimCase{-1, -1, -1, -1, false}, // removing trims drops the source's CLRG
                                           TrimCase{20, -1, 21, -1, true},  // two bases before 20
                                           TrimCase{-1, 50, -1, 51, true},  // five bases up to 50
                                           TrimCase{20, 50, 21, 51, true},
                                           TrimCase{20, 10, 21, 21, true}, // right before left: length 0
                                           TrimCase{0, -1, -1, -1, true}));  // nothing trimmed

TEST_F(AbifWriteEdits, IndicesAndPeaksBeyond32767AreWrittenAsLongs)
{
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("long.ab1")));
    std::vector<int32_t> peaks(40000);
    for (size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = int32_t(2 * i);
    r.edited = makeCalls(peaks);
    r.leftTrim = 70001; // 35001 bases at or before it
    r.rightTrim = -1;
    const TraceRecord back = save(r);
    const CAbiRead& out = back.abif;
    EXPECT_EQ(out.entries[size_t(findEntry(out, "CLRG", 1))].elementType, 5);
    EXPECT_EQ(out.value(findEntry(out, "CLRG", 1)), 35001);
    EXPECT_EQ(out.value(findEntry(out, "CLRG", 2)), 4999);
    EXPECT_EQ(out.entries[size_t(findEntry(out, "PLOC", 1))].elementType, 5);
    EXPECT_EQ(out.entries[size_t(findEntry(out, "PLOC", 2))].elementType, 4);
    expectSameCalls(r.edited, back.edited, "edited");
    EXPECT_EQ(back.leftTrim, 70000);
    EXPECT_EQ(back.rightTrim, -1);
}

TEST_F(AbifWriteEdits, CommentKeepsEveryLineBreakAndAnEmptyCommentIsDropped)
{
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("comment.ab1")));
    r.comment = QStringLiteral("first line\r\nsecond line: ünïcode\r\n\r\n");
    EXPECT_EQ(save(r).comment, r.comment);
    r.comment.clear();
    const TraceRecord back = save(r);
    EXPECT_EQ(back.comment, QString());
    EXPECT_EQ(findEntry(back.abif, "CMNT", 1), -1);
}

TEST_F(AbifWriteEdits, ReverseComplementWritesRevCAndReversedChannelsAndUndoingItDropsRevC)
{
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("reverse.ab1")));
    r.reverseComplement(); // trims 11, 41 become 59, 89
    const TraceRecord back = save(r);
    EXPECT_TRUE(back.reversed);
    EXPECT_EQ(back.abif.value(findEntry(back.abif, "RevC", 1)), 1);
    expectSameTraces(r.traces, back.traces, "traces");
    expectSameCalls(r.edited, back.edited, "edited");
    expectSameCalls(r.original, back.original, "original");
    // Raw samples stay as recorded. (Their letters come from the same FWO_ 1
    // as the processed channels', so they read back complemented.)
    for (size_t c = 0; c < 4; ++c)
        EXPECT_TRUE(back.rawTraces.channels[c].samples == source.rawTraces.channels[c].samples) << "raw " << c;
    EXPECT_EQ(back.traces.channels[0].base, 'C'); // G complemented
    // Peaks now at 5, 15, … 95: six bases up to 59, nine up to 89.
    EXPECT_EQ(back.leftTrim, 62);
    EXPECT_EQ(back.rightTrim, 92);

    TraceRecord again = back;
    again.reverseComplement();
    const TraceRecord forward = save(again);
    EXPECT_FALSE(forward.reversed);
    EXPECT_EQ(findEntry(forward.abif, "RevC", 1), -1);
    expectSameTraces(source.traces, forward.traces, "traces");
    expectSameCalls(source.edited, forward.edited, "edited");
}

TEST_F(AbifWriteEdits, SampleNamesKeepTheirLettersAndAreCutAt255Bytes)
{
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("name.ab1")));
    const struct {
        QString name;
        QString readBack;
    } cases[] = {
        {QStringLiteral("Échantillon ß 日本 🧬"), QStringLiteral("Échantillon ß 日本 🧬")},
        {QString(300, QLatin1Char('a')), QString(255, QLatin1Char('a'))},
        // 400 bytes: cut to whole letters, 127 of them in 254 bytes.
        {QString(200, QChar(0xE9)), QString(127, QChar(0xE9))},
    };
    for (const auto& c : cases) {
        r.sampleName = c.name;
        const TraceRecord back = save(r);
        EXPECT_EQ(back.sampleName, c.readBack);
        EXPECT_LE(back.abif.entries[size_t(findEntry(back.abif, "SMPL", 1))].dataSize, 256);
    }
}

TEST_F(AbifWriteEdits, ChannelsAreShortsUnlessASampleDoesNotFit)
{
    const struct {
        int32_t sample;
        uint16_t type;
    } cases[] = {{32767, 4}, {32768, 5}, {-32768, 4}, {-32769, 5}};
    for (const auto& c : cases) {
        TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("data.ab1")));
        r.traces.channels[2].samples[17] = c.sample;
        r.traces.recomputeMax();
        const TraceRecord back = save(r);
        for (int n = 9; n <= 12; ++n)
            EXPECT_EQ(back.abif.entries[size_t(findEntry(back.abif, "DATA", n))].elementType, c.type)
                << "sample " << c.sample << ", DATA " << n;
        expectSameTraces(r.traces, back.traces, "traces");
    }
}

TEST_F(AbifWriteEdits, SignalStrengthsAreWrittenOnlyWhenPresent)
{
    TraceRecord r = readTrace(sourceFixture().write(dir.path(), QStringLiteral("signal.ab1")));
    r.traces.signal = {5, 6, 7, 8};
    EXPECT_EQ(save(r).traces.signal, r.traces.signal);
    r.traces.signal = {0, 6, 7, 8}; // strengths count as absent when the first is 0
    const TraceRecord back = save(r);
    EXPECT_EQ(findEntry(back.abif, "S/N%", 1), -1);
    EXPECT_EQ(back.traces.signal, (std::array<int32_t, 4>{}));
}
} // namespace

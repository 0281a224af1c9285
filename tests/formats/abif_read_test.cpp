// The ABIF reader on small crafted files: every load failure, the lookup
// rules, decoding only bytes that exist, and opening into the record.

#include "abif_fixture.h"
#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString notRecognised = QStringLiteral("\"%1\" is not a recognised file type or the data is corrupted.");

AbifFixture minimalTrace()
{
    AbifFixture f;
    f.standardChannels(12);
    f.chars("PBAS", 1, "ACGT");
    f.shorts("PLOC", 1, {2, 5, 8, 11});
    f.bytes("PCON", 1, {10, 20, 30, 40});
    return f;
}

class AbifRead : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedUiServices ui;
    ScopedUiServices scope{ui};

    TraceRecord open(const AbifFixture& f, int prefix = 0, const char* name = "t.ab1", LoadOptions options = {})
    {
        TraceRecord r;
        loadTrace(f.write(dir.path(), QString::fromLatin1(name), prefix), r, options);
        return r;
    }

    // The message and the reason of the refusal, or "loaded".
    std::pair<QString, QString> failure(const QByteArray& image, const char* name = "bad.ab1")
    {
        QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        file.close();
        TraceRecord r;
        try {
            loadTrace(path, r);
        } catch (const CInvalidFileException& e) {
            EXPECT_TRUE(r.isEmpty());
            return {e.message(), e.reason().text()};
        }
        return {QStringLiteral("loaded"), QString()};
    }
};

// Where a field of the first directory entry with this tag lies in the image.
int64_t entryField(const QByteArray& image, const char* tag, int fieldOffset)
{
    const auto* p = reinterpret_cast<const uint8_t*>(image.constData());
    const int64_t directory = int64_t(p[26]) << 24 | p[27] << 16 | p[28] << 8 | p[29];
    for (int64_t at = directory; at + 28 <= image.size(); at += 28)
        if (image.mid(at, 4) == tag)
            return at + fieldOffset;
    return -1;
}

// Each refusal with its message and the check that refused the file, so a
// file refused for another reason than the one it was made for fails.
TEST_F(AbifRead, LoadFailures)
{
    const QString bad = notRecognised.arg(QStringLiteral("bad.ab1"));
    AbifFixture good = minimalTrace();
    const auto withComment = [&](AbifFixture::Entry comment) {
        auto f = good;
        f.add(comment);
        return f.build();
    };
    const QByteArray dataPastEnd = withComment({"CMNT", 1, 2, 1, 100, QByteArray(100, 'c'), false, -1, 0x7FFFFFF0});
    const QByteArray lowDataOffset = withComment({"CMNT", 1, 2, 1, 10, QByteArray(10, 'c'), false, -1, 64});
    const QByteArray countPastEnd = withComment({"CMNT", 1, 2, 4, 0x10000000, QByteArray(10, 'c')});
    struct Case {
        const char* name;
        QByteArray image;
        QString message;
        QString reason;
    } cases[] = {
        {"shorter than 128 bytes", QByteArray("ABIF") + QByteArray(100, 0), bad, "abif.tooShort"},
        {"version 200", [&] { auto f = good; f.version = 200; return f.build(); }(),
         QStringLiteral("\"bad.ab1\" is in unsupported version of the ABIF file format.\r\n"), "abif.version at 4"},
        {"entry count 0", [&] { auto f = good; f.countOverride = 0; return f.build(); }(), bad,
         "abif.entryCount at 18"},
        {"entry count with top bit", [&] { auto f = good; f.countOverride = 0x80000001; return f.build(); }(), bad,
         "abif.entryCount at 18"},
        {"directory below 128", [&] { auto f = good; f.directoryOffsetOverride = 100; return f.build(); }(), bad,
         "abif.directoryOffset at 26"},
        {"directory past the end", [&] { auto f = good; f.countOverride = 40; return f.build(); }(), bad,
         "abif.directoryPastEnd at 26"},
        {"entry data past the end", dataPastEnd, bad,
         QStringLiteral("abif.entryDataPastEnd at %1").arg(entryField(dataPastEnd, "CMNT", 16))},
        {"entry data offset below 128", lowDataOffset, bad,
         QStringLiteral("abif.entryDataOffset at %1").arg(entryField(lowDataOffset, "CMNT", 20))},
        {"element count beyond the data", countPastEnd, bad,
         QStringLiteral("abif.entryElementsPastEnd at %1").arg(entryField(countPastEnd, "CMNT", 12))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [message, reason] = failure(c.image);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST_F(AbifRead, Version199IsAccepted)
{
    AbifFixture f = minimalTrace();
    f.version = 199;
    EXPECT_EQ(open(f).edited.size(), 4);
}

TEST_F(AbifRead, WrapperHeaderOf128Bytes)
{
    AbifFixture f = minimalTrace();
    f.pString("SMPL", 1, "wrapped sample");
    TraceRecord r = open(f, 128);
    EXPECT_EQ(r.abif.imageLength, f.build().size());
    EXPECT_EQ(r.sampleName, QStringLiteral("wrapped sample"));
    EXPECT_EQ(r.traces.channelCount, 4);
    EXPECT_EQ(r.traces.channels[0].samples[3], 13);
}

TEST_F(AbifRead, ChannelsLettersAndRawMessage)
{
    TraceRecord r = open(minimalTrace());
    EXPECT_EQ(r.traces.channelCount, 4);
    EXPECT_EQ(r.rawTraces.channelCount, 4);
    std::string letters;
    for (const auto& channel : r.traces.channels)
        letters += char(channel.base);
    EXPECT_EQ(letters, "GATC");
    EXPECT_EQ(r.rawTraces.channels[3].samples[0], 521);

    AbifFixture rawOnly;
    for (int c = 0; c < 4; ++c)
        rawOnly.shorts("DATA", 1 + c, {c, c + 1, c + 2});
    rawOnly.chars("FWO_", 1, "acgt");
    TraceRecord raw;
    const LoadedTrace loaded = loadTrace(rawOnly.write(dir.path(), QStringLiteral("raw.ab1")), raw);
    EXPECT_EQ(raw.abif.dataBase, 1);
    EXPECT_EQ(raw.traces.channelCount, 4);
    EXPECT_EQ(raw.rawTraces.channelCount, 0);
    EXPECT_EQ(raw.traces.channels[1].base, 'C');
    // The notice comes back to the caller, word for word; loading shows nothing.
    EXPECT_EQ(loaded.notice,
              QStringLiteral("The file raw.ab1 contains no processed chromatogram data. Raw data has been loaded "
                             "instead. The usual processing (eg. background removal, end trimming, basecalling) was "
                             "not performed on this data. Processing is normally done by your sequencing facility."));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AbifRead, ShorterChannelsArePaddedAndFwoAsLong)
{
    AbifFixture f;
    f.shorts("DATA", 9, {5, 6, 7, 8});
    f.shorts("DATA", 10, {1, 2});
    f.add({"FWO_", 1, 5, 4, 1, QByteArray("TGCA")});
    TraceRecord r = open(f);
    EXPECT_EQ(r.traces.pointCount, 4);
    EXPECT_EQ(r.traces.channels[1].samples, (std::vector<int32_t>{1, 2, 0, 0}));
    EXPECT_EQ(r.traces.channels[0].base, 'T');
    EXPECT_EQ(r.traces.channels[1].base, 'G');
    EXPECT_EQ(r.traces.maxValue, 8);
}

TEST_F(AbifRead, QualityScaleRule)
{
    AbifFixture low = minimalTrace();
    low.entries[size_t(low.entries.size() - 1)].data = QByteArray("\x05\x0A\xC7\x02", 4); // largest 199
    EXPECT_EQ(open(low).edited.quality, (std::vector<uint8_t>{5, 10, 199, 2}));

    AbifFixture high = minimalTrace();
    high.entries[size_t(high.entries.size() - 1)].data = QByteArray("\x00\xFE\xC8\xFF", 4);
    EXPECT_EQ(open(high).edited.quality, (std::vector<uint8_t>{0, 24, 6, 60}));
}

TEST_F(AbifRead, CallsFromOneListFillTheOther)
{
    AbifFixture f;
    f.standardChannels(12);
    f.chars("PBAS", 2, "GATTACA");
    f.shorts("PLOC", 2, {1, 2, 3, 4, 5, 6, 7});
    TraceRecord r = open(f);
    EXPECT_EQ(r.edited.bases, r.original.bases);
    EXPECT_EQ(r.edited.positions, r.original.positions);
    EXPECT_EQ(r.edited.size(), 7);
    EXPECT_FALSE(r.hasQuality);

    AbifFixture noPositions;
    noPositions.standardChannels(12);
    noPositions.chars("PBAS", 1, "GATTACA");
    EXPECT_TRUE(open(noPositions).edited.empty()) << "PBAS without PLOC gives no calls";
}

TEST_F(AbifRead, TrimsFromClrgAndCcut)
{
    struct Case {
        const char* name;
        int left, length;
        bool withCut;
        int32_t leftTrim, rightTrim;
    } cases[] = {
        {"middle", 1, 2, false, 2, 8}, // peaks 2 5 8 11: boundaries max(2, 5-3) and max(8, 11-3)
        {"left 0 means none", 0, 2, false, -1, 5},
        {"whole read gives none, then CCut", 0, 4, true, 7, 9},
        {"right 0", 0, 0, false, -1, -1},
        {"past the end ignored", 9, 2, false, -1, -1},
    };
    for (const auto& c : cases) {
        AbifFixture f = minimalTrace();
        f.shorts("CLRG", 1, {c.left});
        f.shorts("CLRG", 2, {c.length});
        if (c.withCut)
            f.longs("CCut", 1, {7, 9});
        TraceRecord r = open(f);
        EXPECT_EQ(r.leftTrim, c.leftTrim) << c.name;
        EXPECT_EQ(r.rightTrim, c.rightTrim) << c.name;
    }
}

TEST_F(AbifRead, RecordFieldsInOrder)
{
    AbifFixture f = minimalTrace();
    f.shorts("ASPt", 1, {77});
    f.shorts("PPOS", 1, {99});
    f.shorts("LANE", 1, {15});
    f.add({"SPAC", 1, 7, 4, 1, QByteArray("\x41\x5D\x70\xA4", 4)}); // 13.84
    f.pString("CMNT", 1, "first\r\nsecond");
    f.shorts("RevC", 1, {1});
    f.date(1, 2009, 2, 19);
    f.time(1, 0xE1, 19, 30); // the hour keeps its low five bits
    f.date(2, 2010, 0, 0x25);
    f.shorts("S/N%", 1, {93, 134, 134, 52});
    f.pString("MCHN", 1, "3730");
    f.pString("PDMF", 1, "KB.mob");
    f.pString("SVER", 1, "v1");
    TraceRecord r = open(f);
    EXPECT_EQ(r.codeSet, 4);
    EXPECT_EQ(r.basecallStart, 77);
    EXPECT_EQ(r.lane, 15);
    EXPECT_FLOAT_EQ(r.spacing, 13.84f);
    EXPECT_EQ(r.comment, QStringLiteral("first\r\nsecond"));
    EXPECT_TRUE(r.reversed);
    EXPECT_EQ(r.runStart.year, 2009);
    EXPECT_EQ(r.runStart.month, 1);
    EXPECT_EQ(r.runStart.day, 19);
    EXPECT_EQ(r.runStart.hour, 1);
    EXPECT_EQ(r.runStop.month, 0) << "month byte 0 stays January";
    EXPECT_EQ(r.runStop.day, 5);
    EXPECT_FALSE(r.runStop.hasTime());
    EXPECT_EQ(r.traces.signal[3], 52);
    EXPECT_EQ(r.abif.wideText(r.instrumentEntry), QStringLiteral("3730"));
    EXPECT_EQ(r.abif.wideText(r.dyeEntry), QStringLiteral("KB.mob"));
    EXPECT_EQ(r.abif.wideText(r.softwareEntry), QStringLiteral("v1"));
    EXPECT_EQ(r.sampleName, QStringLiteral("t")) << "no SMPL: the file name without .ab1";
}

TEST_F(AbifRead, SampleNameRules)
{
    AbifFixture f = minimalTrace();
    f.pString("SMPL", 1, "S\xC3\xA9quence");
    EXPECT_EQ(open(f, 0, "x.AB1").sampleName, QStringLiteral("S\u00e9quence"));
    LoadOptions ignore;
    ignore.ignoreName = true;
    EXPECT_EQ(open(f, 0, "x.AB1", ignore).sampleName, QStringLiteral("x"));
    EXPECT_EQ(open(minimalTrace(), 0, "run.fsa").sampleName, QStringLiteral("run.fsa"));
}

TEST_F(AbifRead, DecodesOnlyBytesThatExist)
{
    AbifFixture f = minimalTrace();
    // Inline data claiming far more elements than its four bytes.
    f.add({"LANE", 1, 4, 2, 1000000, QByteArray("\x00\x07\x00\x08", 4), true, 4});
    // A pString whose length byte points past the inline bytes.
    f.add({"SMPL", 1, 18, 1, 1, QByteArray("\xFFxyz", 4), true, 4});
    // A pString at the very end of the data whose length byte overshoots.
    f.add({"CMNT", 1, 18, 1, 6, QByteArray("\xC8" "abcde", 6)});
    TraceRecord r = open(f);
    EXPECT_EQ(r.lane, 7);
    EXPECT_EQ(r.abif.values(r.abif.find("LANE", 1), 100), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(r.sampleName, QStringLiteral("xyz"));
    EXPECT_TRUE(r.comment.startsWith(QStringLiteral("abcde")));
}

TEST_F(AbifRead, OtherElementTypesYieldNothing)
{
    AbifFixture f = minimalTrace();
    f.add({"LANE", 1, 1024, 4, 1, QByteArray("\x00\x00\x00\x05", 4)});
    TraceRecord r = open(f);
    EXPECT_EQ(r.lane, -1);
}

TEST_F(AbifRead, FindFollowsTheCursorRules)
{
    AbifFixture f;
    f.shorts("AAAA", 1, {1});
    f.shorts("DATA", 1, {1});
    f.shorts("DATA", 2, {2});
    f.shorts("DATA", 3, {3});
    f.shorts("ZZZZ", 1, {9});
    TraceRecord r;
    const QByteArray image = f.build();
    r.abif.loadImage(ByteImage(image.begin(), image.end()), QStringLiteral("f.ab1"));
    CAbiRead& a = r.abif;
    EXPECT_EQ(a.find("DATA", 2), 2);
    EXPECT_EQ(a.cursor, 2);
    // An entry of the run that lies before the cursor is not found...
    EXPECT_EQ(a.find("DATA", 1), -1);
    EXPECT_EQ(a.cursor, 4) << "left at the entry that ended the run";
    // ...but a search from outside the run wraps to its start.
    EXPECT_EQ(a.find("DATA", 1), 1);
    EXPECT_EQ(a.find("ZZZZ", 1), 4);
    EXPECT_EQ(a.find("AAAA", 1), 0) << "a cursor at the last entry starts over";
    EXPECT_EQ(a.find("NONE", 1), -1);
}
} // namespace

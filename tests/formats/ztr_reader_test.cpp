// Crafted ZTR files read into the trace record: which chunks and keys fill
// which members, and every structural fault refused as not recognised.

#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "formats/ztr_decode.h"
#include "ztr_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using ztr::be32;

class ZtrReader : public ::testing::Test {
protected:
    QTemporaryDir dir;

    TraceRecord load(const ZtrFixture& f, const QString& name = QStringLiteral("trace.ztr"),
                     const LoadOptions& options = {})
    {
        TraceRecord r;
        EXPECT_EQ(loadTrace(f.write(dir.path(), name), r, options).format, TraceFormat::Ztr);
        return r;
    }

    // Loading must fail with the not-recognised message naming the file,
    // for the reason given, and leave nothing of the file behind.
    void expectRefused(const QByteArray& image, const char* what, const QString& reason)
    {
        SCOPED_TRACE(what);
        const QString path = dir.filePath(QStringLiteral("bad.ztr"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(image);
        f.close();
        TraceRecord r;
        try {
            loadTrace(path, r);
            ADD_FAILURE() << "the file was read";
        } catch (const CInvalidFileException& e) {
            EXPECT_EQ(e.kind(), CInvalidFileException::notRecognised);
            EXPECT_EQ(e.message(),
                      QStringLiteral("\"bad.ztr\" is not a recognised file type or the data is corrupted."));
            EXPECT_EQ(e.reason().text(), reason);
        }
        EXPECT_TRUE(r.isEmpty());
        EXPECT_TRUE(r.ztr.empty());
    }

    static ZtrFixture withCalls(const QByteArray& letters, const std::vector<int>& peaks)
    {
        ZtrFixture f;
        f.chunk("SMP4", ztr::samples(std::vector<int>(4 * 100, 7)));
        f.chunk("BASE", ztr::raw(letters));
        f.chunk("BPOS", ztr::positions(peaks));
        return f;
    }
};

QByteArray sampleBlock(const std::vector<int>& values)
{
    return ztr::samples(values); // format byte 0 and the padding byte are both zero
}

TEST_F(ZtrReader, SampChunksKeepFileOrderAndLetters)
{
    ZtrFixture f;
    f.chunk("SAMP", sampleBlock({1, 2, 3}), "T")
        .chunk("SAMP", sampleBlock({10, 20, 30, 40, 50}), "g")
        .chunk("SAMP", ztr::zlib(sampleBlock({100, 200})), "C")
        .chunk("SAMP", ztr::rle(sampleBlock({5, 5, 5, 5, 5})), "A");
    TraceRecord r = load(f);
    ASSERT_EQ(r.traces.channelCount, 4);
    EXPECT_EQ(r.traces.pointCount, 5);
    const char letters[] = {'T', 'G', 'C', 'A'};
    const std::vector<int32_t> expected[] = {{1, 2, 3, 0, 0}, {10, 20, 30, 40, 50}, {100, 200, 0, 0, 0}, {5, 5, 5, 5, 5}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(r.traces.channels[size_t(c)].base, letters[c]);
        EXPECT_EQ(r.traces.channels[size_t(c)].samples, expected[c]);
    }
    EXPECT_EQ(r.traces.maxValue, 200);
    EXPECT_EQ(r.sourceKind(), SourceKind::ztr);
    EXPECT_EQ(r.saveType, 2);
}

TEST_F(ZtrReader, SampWithoutKnownLetterEndsTheChannels)
{
    ZtrFixture f;
    f.chunk("SAMP", sampleBlock({1, 2}), "A")
        .chunk("SAMP", ztr::raw(QByteArray()), "N") // no samples: skipped, letter not checked
        .chunk("SAMP", sampleBlock({3, 4}), "C")
        .chunk("SAMP", sampleBlock({5, 6}), "N")
        .chunk("SAMP", sampleBlock({7, 8}), "G");
    TraceRecord r = load(f);
    ASSERT_EQ(r.traces.channelCount, 2);
    EXPECT_EQ(r.traces.channels[1].base, 'C');
    EXPECT_EQ(r.traces.pointCount, 2);

    ZtrFixture noMetadata;
    noMetadata.chunk("SAMP", sampleBlock({1, 2}));
    EXPECT_EQ(load(noMetadata).traces.channelCount, 0);

    ZtrFixture five;
    for (const char* letter : {"A", "C", "G", "T", "A"})
        five.chunk("SAMP", sampleBlock({1}), letter);
    EXPECT_EQ(load(five).traces.channelCount, 4);
}

TEST_F(ZtrReader, FourChannelBlockReplacesSingleChannels)
{
    // Channels one after the other: A 1 2, C 3 4, G 5 6, T 7 8.
    const QByteArray four = sampleBlock({1, 2, 3, 4, 5, 6, 7, 8});
    ZtrFixture f;
    f.chunk("SAMP", sampleBlock({9, 9, 9, 9, 9, 9}), "T")
        .chunk("SMP4", sampleBlock({1, 2, 3})) // three samples: not four channels, ignored
        .chunk("SMP4", four);
    TraceRecord r = load(f);
    ASSERT_EQ(r.traces.channelCount, 4);
    EXPECT_EQ(r.traces.pointCount, 2);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(r.traces.channels[size_t(c)].base, "ACGT"[c]);
        EXPECT_EQ(r.traces.channels[size_t(c)].samples, (std::vector<int32_t>{2 * c + 1, 2 * c + 2}));
    }

    // Compressed the way io_lib compresses samples: the same channels.
    ZtrFixture packed;
    packed.chunk("SMP4", ztr::zlib(ztr::to8From16(ztr::delta2(four, 2))));
    TraceRecord p = load(packed);
    ASSERT_EQ(p.traces.channelCount, 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(p.traces.channels[size_t(c)].samples, r.traces.channels[size_t(c)].samples);
}

TEST_F(ZtrReader, CallsFromBasePositionsAndConfidence)
{
    ZtrFixture f = withCalls("ACGTN", {10, 20, 30, 40, 50, 60});
    // Called-base confidences, then three more per base (ignored).
    f.chunk("CNF4", ztr::raw(QByteArray::fromHex("1e281e0a05") + QByteArray(15, 'x')));
    TraceRecord r = load(f);
    ASSERT_EQ(r.edited.size(), 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.edited.bases.data()), 5), QByteArray("ACGTN"));
    EXPECT_EQ(r.edited.positions, (std::vector<int32_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(r.edited.quality, (std::vector<uint8_t>{30, 40, 30, 10, 5}));
    EXPECT_TRUE(r.hasQuality);
    EXPECT_TRUE(r.original.empty());

    // Fewer positions than letters, a NUL among the letters, a short CNF4.
    ZtrFixture fewer = withCalls("ACGT", {10, 20});
    fewer.chunk("CNF4", ztr::raw(QByteArray::fromHex("1e28")));
    TraceRecord s = load(fewer);
    EXPECT_EQ(s.edited.size(), 2);
    EXPECT_EQ(s.edited.quality, (std::vector<uint8_t>{0, 0})) << "two bytes hold no whole group of four";
    EXPECT_FALSE(s.hasQuality);
    EXPECT_EQ(load(withCalls(QByteArray("AC\0GT", 5), {1, 2, 3, 4, 5})).edited.size(), 2);

    ZtrFixture lettersOnly;
    lettersOnly.chunk("BASE", ztr::raw("ACGT"));
    EXPECT_TRUE(load(lettersOnly).edited.empty());
}

TEST_F(ZtrReader, TextValues)
{
    ZtrFixture f = withCalls("ACGTACGT", {10, 20, 30, 40, 50, 60, 70, 80});
    f.chunk("TEXT", ztr::text({{"TRACE_NAME", "first name"}, {"NAME", "second"}, {"COMM", "caf\xc3\xa9"},
                               {"RUN_LANE", "12"}, {"SIGN", "A:12,C= 34,G=x, G=56"}, {"SPAC", " 12.5x"}}));
    f.chunk("TEXT", ztr::text({{"LANE", "99"}, {"RUN_DATE", "2019-03-07 ignored"}, {"MACH", "ABI 3730"}}));
    TraceRecord r = load(f);
    EXPECT_EQ(r.sampleName, QStringLiteral("first name"));
    EXPECT_EQ(r.comment, QStringLiteral("caf\u00e9"));
    EXPECT_EQ(r.lane, 12);
    EXPECT_FLOAT_EQ(r.spacing, 12.5f);
    EXPECT_EQ(r.traces.signal, (std::array<int32_t, 4>{12, 34, 56, 0}));
    EXPECT_EQ(r.runStop.year, 2019);
    EXPECT_EQ(r.runStop.month, 2);
    EXPECT_EQ(r.runStop.day, 7);
    EXPECT_FALSE(r.runStop.hasTime());
    EXPECT_TRUE(r.runStart.isEmpty());
    EXPECT_EQ(r.ztr.machineName(), QByteArray("ABI 3730"));
    EXPECT_EQ(r.ztr.textValue("NAME"), QByteArray("second"));
    EXPECT_FALSE(r.ztr.textValue("name").has_value()) << "keys match exactly";
}

TEST_F(ZtrReader, DefaultsWithoutText)
{
    ZtrFixture f = withCalls("ACGT", {10, 20, 40, 70});
    TraceRecord r = load(f, QStringLiteral("my.sample.ZTR"));
    EXPECT_EQ(r.sampleName, QStringLiteral("my.sample"));
    EXPECT_EQ(r.lane, -1);
    EXPECT_FLOAT_EQ(r.spacing, 20.0f) << "from the first and last peaks";
    EXPECT_TRUE(r.runStop.isEmpty());
    EXPECT_FALSE(r.reversed);
    EXPECT_EQ(r.leftTrim, -1);
    EXPECT_EQ(r.rightTrim, -1);
    EXPECT_EQ(r.traces.signal, (std::array<int32_t, 4>{}));

    ZtrFixture named = withCalls("ACGT", {10, 20, 40, 70});
    named.chunk("TEXT", ztr::text({{"NAME", "from file"}, {"SPAC", "0.005"}}));
    EXPECT_FLOAT_EQ(load(named).spacing, 20.0f) << "too small to be a spacing";
    LoadOptions ignore;
    ignore.ignoreName = true;
    EXPECT_EQ(load(named, QStringLiteral("plain.scf"), ignore).sampleName, QStringLiteral("plain.scf"));
}

TEST_F(ZtrReader, Orientation)
{
    struct Case {
        std::vector<std::pair<QByteArray, QByteArray>> pairs;
        bool reversed;
    };
    const Case cases[] = {
        {{{"TRACE_DIRECTION", "reverse"}}, true},
        {{{"TRACE_DIRECTION", "  REVERSE strand"}}, true},
        {{{"TRACE_DIRECTION", "forward"}}, false},
        {{{"TRACE_DIRECTION", "rev"}}, false},
        {{{"TRACE_END", " r"}}, true},
        {{{"TRACE_END", "F"}, {"TRACE_DIRECTION", "REVERSE"}}, false},
        {{{"TRACE_DIRECTION", "REVERSE"}, {"TRACE_END", "f"}}, false},
    };
    for (const Case& c : cases) {
        ZtrFixture f;
        f.chunk("TEXT", ztr::text(c.pairs));
        EXPECT_EQ(load(f).reversed, c.reversed) << c.pairs[0].first.constData() << "=" << c.pairs[0].second.constData();
    }
}

TEST_F(ZtrReader, Trims)
{
    // Peaks 10 apart: the boundary before base k is its peak minus 3.
    const std::vector<int> peaks = {10, 20, 30, 40, 50, 60};
    struct Case {
        const char* what;
        QByteArray clip; // empty: no CLIP chunk
        std::vector<std::pair<QByteArray, QByteArray>> text;
        int32_t left;
        int32_t right;
    };
    const Case cases[] = {
        {"clip 3 and 5", ztr::clip(3, 5), {}, 27, 47},
        {"clip left 1 is no trim", ztr::clip(1, 5), {}, -1, 47},
        {"clip right 0 is no trim", ztr::clip(3, 0), {}, 27, -1},
        {"clip past the calls", ztr::clip(7, 99), {}, -1, -1},
        {"clip wins over text", ztr::clip(2, 0), {{"CLIP_QUALITY_LEFT", "4"}}, 17, -1},
        {"short clip: text used", ztr::raw(be32(3)), {{"CLIP_QUALITY_LEFT", "4"}, {"CLIP_VECTOR_RIGHT", "5"}}, 37, 47},
        {"text left 1", {}, {{"CLIP_VECTOR_LEFT", "1"}}, -1, -1},
        {"text right 1 trims everything", {}, {{"CLIP_QUALITY_RIGHT", "1"}}, -1, 0},
        {"vector key first in the text", {}, {{"CLIP_VECTOR_LEFT", "2"}, {"CLIP_QUALITY_LEFT", "5"}}, 17, -1},
    };
    for (const Case& c : cases) {
        ZtrFixture f = withCalls("ACGTAC", peaks);
        if (!c.clip.isEmpty())
            f.chunk("CLIP", c.clip);
        if (!c.text.empty())
            f.chunk("TEXT", ztr::text(c.text));
        TraceRecord r = load(f);
        EXPECT_EQ(r.leftTrim, c.left) << c.what;
        EXPECT_EQ(r.rightTrim, c.right) << c.what;
    }
}

TEST_F(ZtrReader, TextWithoutTerminatorsIsCutSafely)
{
    // The last two bytes are made NUL: "NAME" keeps the value "a".
    ZtrFixture f;
    f.chunk("TEXT", ztr::raw(QByteArray("NAME\0abc", 8)));
    f.chunk("TEXT", ztr::raw("X"));
    TraceRecord r = load(f);
    EXPECT_EQ(r.sampleName, QStringLiteral("a"));
}

TEST_F(ZtrReader, VersionsAndFileEnd)
{
    ZtrFixture f;
    f.chunk("TEXT", ztr::text({{"NAME", "v"}}));
    for (uint8_t minor : {2, 3}) {
        f.minor = minor;
        EXPECT_EQ(load(f).sampleName, QStringLiteral("v"));
    }
    f.bytes(QByteArray(12, '\xff'));
    EXPECT_EQ(load(f).sampleName, QStringLiteral("v")) << "up to 12 bytes after the last chunk are ignored";

    ZtrFixture major;
    major.major = 2;
    major.chunk("TEXT", ztr::text({{"NAME", "v"}}));
    expectRefused(major.build(), "major version 2", QStringLiteral("ztr.version at 8"));

    ZtrFixture longer;
    longer.chunk("TEXT", ztr::text({{"NAME", "v"}})).bytes(QByteArray(13, '\0'));
    const QByteArray image = longer.build();
    // An empty chunk whose one byte of data has no format byte to decode.
    expectRefused(image, "13 bytes after the last chunk are read as one",
                  QStringLiteral("ztr.chunkData at %1").arg(image.size() - 1));
}

TEST_F(ZtrReader, StructuralFaultsAreRefused)
{
    const QByteArray good = ZtrFixture().chunk("SAMP", sampleBlock({1, 2}), "A").build();
    const QByteArray header = good.left(10);
    // The first chunk starts at 10; the data of one without metadata at 22.
    struct Case {
        const char* what;
        QByteArray image;
        QString reason;
    };
    const Case cases[] = {
        {"signature only", good.left(8), "ztr.tooShort"},
        {"no chunk", header, "ztr.chunkHeaderPastEnd at 10"},
        {"chunk header cut", header + QByteArray("SAMP\0\0", 6), "ztr.chunkHeaderPastEnd at 10"},
        {"metadata past the end", header + "SAMP" + be32(6) + "A" + be32(0), "ztr.metadataPastEnd at 14"},
        {"metadata length at its limit", header + "SAMP" + be32(0xffffffff) + QByteArray(12, 'x'),
         "ztr.metadataPastEnd at 14"},
        {"no data length", header + "SAMP" + be32(1) + "A", "ztr.dataLengthPastEnd at 19"},
        {"data past the end", header + "SAMP" + be32(0) + be32(10) + ztr::raw("abc"), "ztr.dataPastEnd at 18"},
        {"data length at its limit", header + "SAMP" + be32(0) + be32(0xffffffff) + ztr::raw("abc"),
         "ztr.dataPastEnd at 18"},
        {"second chunk cut", good + "TEXT" + be32(0) + be32(9) + QByteArray("\0abc", 4),
         QStringLiteral("ztr.dataPastEnd at %1").arg(good.size() + 8)},
        {"empty data", ZtrFixture().chunk("TEXT", QByteArray()).build(), "ztr.chunkData at 22"},
        {"unknown format", ZtrFixture().chunk("SAMP", QByteArray::fromHex("0300010203"), "A").build(),
         "ztr.chunkData at 23"},
        {"zlib length above 2^28",
         ZtrFixture().chunk("SMP4", ztr::zlib(sampleBlock({1})).replace(1, 4, ztr::le32((1u << 28) + 1))).build(),
         "ztr.chunkData at 22"},
        {"rle length above 2^28",
         ZtrFixture().chunk("SMP4", ztr::rle(sampleBlock({1})).replace(1, 4, ztr::le32((1u << 28) + 1))).build(),
         "ztr.chunkData at 22"},
        {"delta level 4", ZtrFixture().chunk("BASE", ztr::delta1(ztr::raw("AC"), 3).replace(1, 1, "\4")).build(),
         "ztr.chunkData at 22"},
        {"bad layer under a good one", ZtrFixture().chunk("BASE", ztr::zlib(QByteArray::fromHex("05"))).build(),
         "ztr.chunkData at 22"},
        {"zlib stream cut", ZtrFixture().chunk("BASE", ztr::zlib(ztr::raw(QByteArray(500, 'A'))).left(12)).build(),
         "ztr.chunkData at 22"},
    };
    for (const Case& c : cases)
        expectRefused(c.image, c.what, c.reason);
}

TEST_F(ZtrReader, DecodedChunksStayWithTheRecord)
{
    ZtrFixture f;
    f.chunk("SAMP", ztr::delta2(sampleBlock({1, 2, 3}), 1), "A").chunk("BASE", ztr::rle(ztr::raw("ACGT")), "meta");
    TraceRecord r = load(f);
    ASSERT_EQ(r.ztr.size(), 2u);
    const ZtrChunk& base = r.ztr.chunks[1];
    EXPECT_TRUE(base.hasType("BASE"));
    EXPECT_EQ(base.metadataLength, 4u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(base.metadata.data()), 4), QByteArray("meta"));
    EXPECT_EQ(base.dataLength, 5u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(base.data.data()), qsizetype(base.data.size())),
              QByteArray("\0ACGT\0\0\0", 8));
}
} // namespace

// SCF files of every version and layout, the comment keys and the private
// record, built byte by byte.

#include "formats/invalid_file_exception.h"
#include "formats/scf_reader.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "scf_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TraceRecord readImage(const QByteArray& image, const LoadOptions& options = {})
{
    TraceRecord r;
    readScfImage(reinterpret_cast<const uint8_t*>(image.constData()), size_t(image.size()),
                 QStringLiteral("sample.scf"), r, options);
    return r;
}

TraceRecord withComments(const QByteArray& comments, const QByteArray& privateRecord = {})
{
    ScfFixture f = ScfFixture::simple();
    f.comments = comments;
    f.privateRecord = privateRecord;
    return readImage(f.build());
}

void expectSamples(const TraceRecord& r, const ScfFixture& f)
{
    ASSERT_EQ(r.traces.channelCount, 4);
    ASSERT_EQ(r.traces.pointCount, int32_t(f.samples[0].size()));
    const char letters[] = "ACGT";
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(r.traces.channels[c].base, letters[c]);
        for (size_t i = 0; i < f.samples[c].size(); ++i)
            EXPECT_EQ(uint32_t(r.traces.channels[c].samples[i]), f.samples[c][i]) << letters[c] << " " << i;
    }
}

struct Layout {
    const char* version;
    uint32_t sampleSize;
};

class ScfLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(ScfLayouts, SamplesAndBasesComeBackAsStored)
{
    const ScfFixture f = ScfFixture::simple(GetParam().version, GetParam().sampleSize);
    const TraceRecord r = readImage(f.build());
    expectSamples(r, f);
    EXPECT_EQ(r.traces.maxValue, int32_t(*std::max_element(f.samples[0].begin(), f.samples[0].end())));
    ASSERT_EQ(r.edited.size(), 5);
    EXPECT_EQ(std::string(r.edited.bases.begin(), r.edited.bases.end()), "AcGTN");
    EXPECT_EQ(r.edited.positions, (std::vector<int32_t>{1, 3, 4, 6, 7}));
    // Each base's own letter gives its quality; a lower-case letter counts as
    // its upper-case form and other letters have none.
    EXPECT_EQ(r.edited.quality, (std::vector<uint8_t>{20, 30, 40, 50, 0}));
    EXPECT_TRUE(r.original.empty());
    EXPECT_TRUE(r.hasQuality);
    EXPECT_EQ(r.codeSet, 2);
    EXPECT_EQ(r.saveType, 2);
}

INSTANTIATE_TEST_SUITE_P(Versions, ScfLayouts,
                         ::testing::Values(Layout{"1.00", 1},
                                           Layout{"2.02", 1}, Layout{"2.02", 2}, Layout{"2.02", 4},
                                           Layout{"3.00", 1}, Layout{"3.00", 2}, Layout{"3.00", 4},
                                           Layout{"3.10", 1}, Layout{"3.10", 2}, Layout{"3.10", 4}),
                         [](const auto& param) {
                             std::string v = param.param.version;
                             return "v" + v.substr(0, 1) + v.substr(2) + "_" + std::to_string(param.param.sampleSize) +
                                    "byte";
                         });

TEST(ScfReader, UnknownSampleSizeGivesChannelsWithoutPoints)
{
    ScfFixture f = ScfFixture::simple("2.02", 2);
    QByteArray image = f.build();
    setScfField(image, ScfField::sampleSize, 3);
    const TraceRecord r = readImage(image);
    EXPECT_EQ(r.traces.channelCount, 4);
    EXPECT_EQ(r.traces.pointCount, 0);
    EXPECT_TRUE(r.traces.channels[0].samples.empty());
    EXPECT_EQ(r.edited.size(), 5);
}

TEST(ScfReader, ProbabilitiesBecomeQualityOnlyBelowVersion310)
{
    struct Case {
        const char* version;
        uint8_t stored;
        uint8_t expected;
    };
    for (const Case& c : {Case{"3.00", 255, 60}, Case{"3.00", 254, 24}, Case{"2.02", 200, 6},
                          Case{"1.00", 255, 60}, Case{"3.10", 255, 255}, Case{"3.20", 200, 200},
                          Case{"3.00", 127, 127}}) {
        ScfFixture f = ScfFixture::simple(c.version, 2);
        f.bases[0].probability[0] = c.stored;
        const TraceRecord r = readImage(f.build());
        EXPECT_EQ(r.edited.quality[0], c.expected) << c.version << " " << int(c.stored);
        // Every value converts with the largest, or none does.
        EXPECT_EQ(r.edited.quality[1], c.expected == c.stored ? 30 : 0) << c.version;
    }
}

TEST(ScfReader, CommentKeysFillTheRecord)
{
    const TraceRecord r = withComments("MACH=ABI 3730\n"
                                       "name=  \n" // empty: SMPL stands in
                                       "SMPL=  Sample \xc3\xa9 1\r\n"
                                       "lane=12x\n"
                                       "PRIM=33\n"
                                       "SPAC=13.84 \n"
                                       "SIGN=G=93, T:134 A=134,C = 52\n"
                                       "RevC=1\n"
                                       "COMM=first\\nsecond\\\\nstill second\n"
                                       "CM00=third\n"
                                       "CM01=fourth\n"
                                       "CM03=not read: CM02 is missing\n");
    EXPECT_EQ(r.sampleName, QStringLiteral("Sample é 1"));
    EXPECT_EQ(r.lane, 12);
    EXPECT_EQ(r.basecallStart, 33);
    EXPECT_FLOAT_EQ(r.spacing, 13.84f);
    EXPECT_EQ(r.traces.signal, (std::array<int32_t, 4>{134, 52, 93, 134}));
    EXPECT_TRUE(r.reversed);
    // CM lines follow the COMM text directly, each ended by a line break.
    EXPECT_EQ(r.comment, QStringLiteral("first\r\nsecond\\\\nstill secondthird\r\nfourth\r\n"));
    EXPECT_EQ(r.scfComments.left(14), QByteArray("MACH=ABI 3730\n"));
}

TEST(ScfReader, MissingKeysLeaveDefaults)
{
    const TraceRecord r = withComments("OTHER=1\nRevC=0\nLANE=x\n");
    EXPECT_EQ(r.sampleName, QStringLiteral("sample"));
    EXPECT_EQ(r.lane, -1);
    EXPECT_EQ(r.basecallStart, -1);
    EXPECT_EQ(r.spacing, 0.0f);
    EXPECT_FALSE(r.traces.hasSignal());
    EXPECT_FALSE(r.reversed);
    EXPECT_TRUE(r.comment.isEmpty());
    EXPECT_TRUE(r.runStart.isEmpty());
    EXPECT_EQ(r.leftTrim, -1);
    EXPECT_EQ(r.rightTrim, -1);
}

TEST(ScfReader, IgnoreNameTakesTheFileName)
{
    ScfFixture f = ScfFixture::simple();
    f.comments = "NAME=D11F\n";
    EXPECT_EQ(readImage(f.build()).sampleName, QStringLiteral("D11F"));
    EXPECT_EQ(readImage(f.build(), LoadOptions{true}).sampleName, QStringLiteral("sample"));
}

TEST(ScfReader, NameIsCutAt255BytesWithoutSplittingACharacter)
{
    const QByteArray name = QByteArray(254, 'x') + "\xc3\xa9" + "tail";
    const TraceRecord r = withComments("NAME=" + name + "\n");
    EXPECT_EQ(r.sampleName, QString(254, QLatin1Char('x')));
}

TEST(ScfReader, CommentIsLimitedTo1024Bytes)
{
    QByteArray comments = "COMM=" + QByteArray(1000, 'a') + "\n";
    for (int i = 0; i < 10; ++i)
        comments += "CM0" + QByteArray::number(i) + "=" + QByteArray(10, 'b') + "\n";
    const TraceRecord r = withComments(comments);
    EXPECT_EQ(r.comment.size(), 1024);
    EXPECT_TRUE(r.comment.startsWith(QString(1000, QLatin1Char('a')) + QStringLiteral("bbbbbbbbbb\r\n")));
}

TEST(ScfReader, RunStamps)
{
    struct Case {
        QByteArray comments;
        RunDateTime start;
        RunDateTime stop;
    };
    auto date = [](int year, int month, int day, int hour = 60, int minute = 0, int second = 0) {
        RunDateTime d;
        d.year = year;
        d.month = uint8_t(month);
        d.day = uint8_t(day);
        d.hour = uint8_t(hour);
        d.minute = uint8_t(minute);
        d.second = uint8_t(second);
        return d;
    };
    const Case cases[] = {
        {"RUND=20090219.011930 - 20090219.040415\n", date(2009, 1, 19, 1, 19, 30), date(2009, 1, 19, 4, 4, 15)},
        {"RUND=20091212 -20091213.114449\n", date(2009, 11, 12), date(2009, 11, 13, 11, 44, 49)},
        {"RUND=20091312.1\n", date(2009, 11, 12, 0, 0, 1), RunDateTime{}},
        {"RUND=20090012.120000-x\n", date(2009, 0, 12, 12, 0, 0), RunDateTime{}},
        // A save by this program whose RUND month lags its STRT/STOP text.
        {"RUND=20090119.011930 - 20090219.040415\nCONV=Tracora 2.6.6\nSTRT=Feb 19, 2009, 1:19:30\n"
         "STOP=Feb 19, 2009, 4:04:15\n",
         date(2009, 1, 19, 1, 19, 30), date(2009, 1, 19, 4, 4, 15)},
        // Another converter's text is not consulted.
        {"RUND=20090119.011930 - 20090119.040415\nCONV=makeSCF\nSTRT=Feb 19, 2009\n", date(2009, 0, 19, 1, 19, 30),
         date(2009, 0, 19, 4, 4, 15)},
        // Only a name exactly one month on counts.
        {"RUND=20090119 - 20090119\nCONV=Tracora\nSTRT=Mar 19\nSTOP=Jan 19\n", date(2009, 0, 19),
         date(2009, 0, 19)},
    };
    for (const Case& c : cases) {
        const TraceRecord r = withComments(c.comments);
        EXPECT_EQ(r.runStart, c.start) << c.comments.toStdString();
        EXPECT_EQ(r.runStop, c.stop) << c.comments.toStdString();
    }
}

TEST(ScfReader, ClearRangeGivesTrimsBetweenPeaks)
{
    // Peaks of the simple fixture: 1, 3, 4, 6, 7.
    struct Case {
        const char* value;
        int32_t left;
        int32_t right;
    };
    for (const Case& c : {Case{"1,2", 1, 4}, Case{"2", 3, -1}, Case{"0,3", -1, 4}, Case{"1,0", 1, 1},
                          Case{"-1,3", -1, 4}, Case{"2,-1", 3, -1}, Case{"1, 2", 1, -1}, Case{"x", -1, -1},
                          Case{"9,1", -1, -1}}) {
        const TraceRecord r = withComments(QByteArray("CLRG=") + c.value + "\n");
        EXPECT_EQ(r.leftTrim, c.left) << c.value;
        EXPECT_EQ(r.rightTrim, c.right) << c.value;
    }
}

TEST(ScfReader, PrivateRecordGivesTrimsOnlyWithoutClearRange)
{
    const TraceRecord own = withComments("", ccutRecord(100, -1, true));
    EXPECT_EQ(own.leftTrim, 100);
    EXPECT_EQ(own.rightTrim, -1);
    EXPECT_TRUE(own.reversed);

    const TraceRecord both = withComments("CLRG=1,2\n", ccutRecord(100, 200, false));
    EXPECT_EQ(both.leftTrim, 1);
    EXPECT_EQ(both.rightTrim, 4);
    EXPECT_FALSE(both.reversed);

    const TraceRecord foreign = withComments("", "XCUT" + ccutRecord(5, 6, true).mid(4));
    EXPECT_EQ(foreign.leftTrim, -1);
    EXPECT_FALSE(foreign.reversed);

    ScfFixture f = ScfFixture::simple();
    f.privateRecord = ccutRecord(5, 6, true);
    QByteArray image = f.build();
    setScfField(image, ScfField::privateOffset, uint32_t(image.size()) - 8); // runs one byte past the end
    const TraceRecord outside = readImage(image);
    EXPECT_EQ(outside.leftTrim, -1);
    EXPECT_FALSE(outside.reversed);
}

// The check that refused an image, or "read".
QString refusal(const QByteArray& image)
{
    try {
        readImage(image);
    } catch (const CInvalidFileException& e) {
        EXPECT_EQ(e.kind(), CInvalidFileException::notRecognised);
        EXPECT_EQ(e.name(), QStringLiteral("sample.scf")) << "the reader names the file without folder";
        return e.reason().text();
    }
    return QStringLiteral("read");
}

// Every damaged header is refused for the area it damages, both by the
// reader itself and through detection and loading; detection already
// passes over a header whose samples cannot fit the file.
TEST(ScfReader, DamagedHeadersAreRefused)
{
    struct Damage {
        const char* what;
        int field;
        uint32_t value;
        const char* readerReason;
        const char* loadReason;
        int otherField = -1;
        uint32_t otherValue = 0;
    };
    const ScfFixture f = ScfFixture::simple("3.00", 2);
    const QByteArray good = f.build();
    const uint32_t length = uint32_t(good.size());
    const char* unrecognised = "detect.unrecognised";
    const Damage cases[] = {
        {"samples past the end", ScfField::samples, 16, "scf.samplesPastEnd at 4", unrecognised},
        {"samples offset past the end", ScfField::samplesOffset, length, "scf.samplesPastEnd at 4", unrecognised},
        {"samples x size wraps 32 bits", ScfField::samples, 0x40000001, "scf.samplesPastEnd at 4", unrecognised},
        {"sample size wraps 64 bits", ScfField::sampleSize, 0x80000000, "scf.samplesPastEnd at 4", unrecognised},
        {"bases past the end", ScfField::bases, 8, "scf.basesPastEnd at 12", "scf.basesPastEnd at 12"},
        {"every base count", ScfField::bases, 0xFFFFFFFF, "scf.basesPastEnd at 12", "scf.basesPastEnd at 12"},
        {"bases offset near 2^32", ScfField::basesOffset, 0xFFFFFFF0, "scf.basesPastEnd at 12",
         "scf.basesPastEnd at 12"},
        {"comments past the end", ScfField::commentsSize, length, "scf.commentsPastEnd at 28",
         "scf.commentsPastEnd at 28"},
        {"comments offset + size wraps", ScfField::commentsOffset, 0xFFFFFFF0, "scf.commentsPastEnd at 28",
         "scf.commentsPastEnd at 28", ScfField::commentsSize, 0x20},
    };
    QTemporaryDir dir;
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        QByteArray image = good;
        setScfField(image, d.field, d.value);
        if (d.otherField >= 0)
            setScfField(image, d.otherField, d.otherValue);
        EXPECT_EQ(refusal(image), QString::fromLatin1(d.readerReason));
        QFile file(dir.filePath(QStringLiteral("bad.scf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(image);
        file.close();
        TraceRecord r;
        try {
            loadTrace(file.fileName(), r);
            ADD_FAILURE() << "read";
        } catch (const CInvalidFileException& e) {
            EXPECT_EQ(e.kind(), CInvalidFileException::notRecognised);
            EXPECT_EQ(e.reason().text(), QString::fromLatin1(d.loadReason));
            // Detection names the path; the reader, the file's name.
            EXPECT_TRUE(e.name().endsWith(QStringLiteral("bad.scf")));
        }
        EXPECT_TRUE(r.isEmpty());
    }
}

TEST(ScfReader, VersionsAboveThreeAndShortFilesAreRefused)
{
    ScfFixture f = ScfFixture::simple("4.00", 2);
    EXPECT_EQ(refusal(f.build()), QStringLiteral("scf.version at 36"));
    f.version = "\xff.00";
    EXPECT_EQ(refusal(f.build()), QStringLiteral("scf.version at 36"));
    const QByteArray good = ScfFixture::simple().build();
    for (int cut : {0, 4, 127})
        EXPECT_EQ(refusal(good.left(cut)), QStringLiteral("scf.tooShort")) << cut;
    // Cut anywhere past the header, the file either still holds every area
    // or is refused; it is never read beyond its end (the sanitizer build
    // runs this too).
    for (int cut = 128; cut < good.size(); ++cut) {
        try {
            readImage(good.left(cut));
        } catch (const CInvalidFileException&) {
        }
    }
}

TEST(ScfReader, VersionOneReadsOneByteSamplesWhateverTheFieldSays)
{
    // Sized for one byte per sample: with the field's 4 bytes it would not fit.
    ScfFixture f = ScfFixture::simple("1.00", 4);
    const TraceRecord r = readImage(f.build());
    expectSamples(r, f);
}
} // namespace

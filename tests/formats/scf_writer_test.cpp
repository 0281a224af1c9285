// What the SCF writer puts in a file: the header and areas, the comment
// lines for each kind of source, the private record, and write failures.

#include "abif_fixture.h"
#include "formats/invalid_file_exception.h"
#include "formats/scf_reader.h"
#include "formats/scf_writer.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/file.h"
#include "scf_fixture.h"
#include "ztr_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {
RunDateTime march7()
{
    RunDateTime d;
    d.year = 2019;
    d.month = 2;
    d.day = 7;
    return d;
}

QByteArray imageOf(const TraceRecord& r, const QString& documentPath = QStringLiteral("/data/run 7/source.ab1"))
{
    return scfFileImage(r, documentPath, march7());
}

QByteArray commentsOf(const QByteArray& image)
{
    return image.mid(scfField(image, ScfField::commentsOffset), scfField(image, ScfField::commentsSize));
}

// Compared as strings, so that a failure shows the lines.
std::string commentText(const TraceRecord& r, const QString& documentPath = QStringLiteral("/data/run 7/source.ab1"))
{
    return commentsOf(imageOf(r, documentPath)).toStdString();
}

TraceRecord reread(const QByteArray& image, const QString& name = QStringLiteral("written.scf"))
{
    TraceRecord r;
    readScfImage(reinterpret_cast<const uint8_t*>(image.constData()), size_t(image.size()), name, r);
    return r;
}

// Four channels G, A, T, C with a few points, bases at peaks 2, 5, 8, 11.
TraceRecord plainRecord()
{
    TraceRecord r;
    r.traces.channelCount = 4;
    r.traces.pointCount = 12;
    const char letters[] = "GATC";
    for (size_t c = 0; c < 4; ++c) {
        r.traces.channels[c].base = uint8_t(letters[c]);
        for (int i = 0; i < 12; ++i)
            r.traces.channels[c].samples.push_back(int32_t(c * 100) + i * i);
    }
    r.traces.recomputeMax();
    r.edited.resize(4);
    r.edited.bases = {'A', 'c', 'N', 'T'};
    r.edited.positions = {2, 5, 8, 11};
    r.edited.quality = {30, 40, 50, 60};
    return r;
}

TEST(ScfWriter, HeaderAndAreasFollowTheLayoutOfVersion310)
{
    TraceRecord r = plainRecord();
    r.codeSet = 4;
    const QByteArray image = imageOf(r);
    EXPECT_EQ(image.left(4), QByteArray(".scf"));
    EXPECT_EQ(scfField(image, ScfField::samples), 12u);
    EXPECT_EQ(scfField(image, ScfField::samplesOffset), 128u);
    EXPECT_EQ(scfField(image, ScfField::bases), 4u);
    EXPECT_EQ(scfField(image, 16), 0u); // clip fields
    EXPECT_EQ(scfField(image, 20), 0u);
    EXPECT_EQ(scfField(image, ScfField::basesOffset), 128u + 8 * 12);
    EXPECT_EQ(scfField(image, ScfField::commentsOffset), 128u + 8 * 12 + 12 * 4);
    EXPECT_EQ(image.mid(ScfField::version, 4), QByteArray("3.10"));
    EXPECT_EQ(scfField(image, ScfField::sampleSize), 2u);
    EXPECT_EQ(scfField(image, ScfField::codeSet), 4u);
    EXPECT_EQ(scfField(image, ScfField::privateSize), 0u);
    EXPECT_EQ(scfField(image, ScfField::privateOffset), 0u);
    EXPECT_EQ(image.mid(56, 72), QByteArray(72, '\0'));
    const QByteArray comments = commentsOf(image);
    EXPECT_EQ(comments.right(1), QByteArray(1, '\0'));
    EXPECT_EQ(comments.indexOf('\0'), comments.size() - 1);
    EXPECT_EQ(image.size(), qsizetype(scfField(image, ScfField::commentsOffset) + comments.size()));

    // The A block holds second differences of channel 1 (A): 100, 101, 104, ...
    const int a = 128;
    auto be16 = [&](int at) { return (uint8_t(image[at]) << 8) | uint8_t(image[at + 1]); };
    EXPECT_EQ(be16(a), 100);
    EXPECT_EQ(be16(a + 2), (101 - 200) & 0xFFFF);
    EXPECT_EQ(be16(a + 4), 2); // 104 - 2*101 + 100
    // Bases: positions, then probability arrays A, C, G, T, letters, spares.
    const int b = 128 + 96;
    EXPECT_EQ(scfField(image, b + 4), 5u);
    EXPECT_EQ(image.mid(b + 16, 16), QByteArray("\x1e\0\0\0" "\0\x28\0\0" "\0\0\0\0" "\0\0\0\x3c", 16));
    EXPECT_EQ(image.mid(b + 32, 4), QByteArray("AcNT"));
    EXPECT_EQ(image.mid(b + 36, 12), QByteArray(12, '\0'));

    const TraceRecord back = reread(image);
    EXPECT_EQ(back.edited.bases, r.edited.bases);
    EXPECT_EQ(back.edited.positions, r.edited.positions);
    EXPECT_EQ(back.edited.quality, (std::vector<uint8_t>{30, 40, 0, 60})); // N has no letter of its own
    EXPECT_EQ(back.codeSet, 4);
}

TEST(ScfWriter, MissingLettersGiveZeroBlocksAndSamplesStayInRange)
{
    TraceRecord r = plainRecord();
    r.traces.channels[0].base = 'A'; // two A channels, no G: the last A wins
    r.traces.channels[3].samples[0] = -40;
    r.traces.channels[3].samples[1] = 70000;
    const TraceRecord back = reread(imageOf(r));
    ASSERT_EQ(back.traces.pointCount, 12);
    EXPECT_EQ(back.traces.channels[0].samples, r.traces.channels[1].samples);
    EXPECT_EQ(back.traces.channels[2].samples, std::vector<int32_t>(12, 0));
    // Samples are unsigned 16-bit: out-of-range values are held at the ends.
    EXPECT_EQ(back.traces.channels[1].samples[0], 0);
    EXPECT_EQ(back.traces.channels[1].samples[1], 65535);
    EXPECT_EQ(back.traces.channels[1].samples[2], 304);
}

TEST(ScfWriter, AbifSourceLinesInTheirOrder)
{
    AbifFixture f;
    f.standardChannels(12)
        .pString("MCHN", 1, "3730xl\nLANE=99")
        .pString("SVER", 1, "old")
        .pString("SVER", 2, "KB 1.2")
        .pString("PDMF", 1, "KB.mob")
        .pString("SMPL", 1, "Probe \xc3\xa9")
        .date(1, 2009, 2, 19)
        .time(1, 1, 19, 30)
        .date(2, 2009, 2, 19)
        .time(2, 4, 4, 15)
        .shorts("LANE", 1, {15})
        .shorts("ASPt", 1, {3})
        .shorts("S/N%", 1, {93, 134, 134, 52})
        .add({"SPAC", 1, 7, 4, 1, QByteArray("\x41\x5D\x70\xA4", 4)}) // 13.84
        .chars("PBAS", 1, "ACGT")
        .shorts("PLOC", 1, {2, 5, 8, 11});
    QTemporaryDir dir;
    TraceRecord r;
    loadTrace(f.write(dir.path(), QStringLiteral("run.ab1")), r);
    r.comment = QStringLiteral("line one\r\nline two\r\n\r\nline four\r\n");
    r.leftTrim = 4;
    r.rightTrim = 9;
    r.reversed = true;

    EXPECT_EQ(commentText(r), std::string("MACH=3730xl\n"
                                                 "BCSW=KB 1.2\n"
                                                 "DYEP=KB.mob\n"
                                                 "DATF=ABI\n"
                                                 "DATN=source.ab1\n"
                                                 "CONV=Tracora 2.6.6\n"
                                                 "STRT=Feb 19, 2009, 1:19:30\n"
                                                 "STOP=Feb 19, 2009, 4:04:15\n"
                                                 "RUND=20090219.011930 - 20090219.040415\n"
                                                 "NAME=Probe \xc3\xa9\n"
                                                 "RevC=1\n"
                                                 "CLRG=1,2\n"
                                                 "EDIT=Mar 7 2019\n"
                                                 "LANE=15\n"
                                                 "PRIM=3\n"
                                                 "SPAC=13.84\n"
                                                 "SIGN=G=93,A=134,T=134,C=52\n"
                                          "COMM=line one\\nline two\\n\\nline four\n") +
                                  '\0');
}

TEST(ScfWriter, RunLinesGoAsFarAsTheStampsGo)
{
    AbifFixture f;
    f.standardChannels(4).date(1, 2009, 12, 12).date(2, 2009, 12, 13).time(2, 11, 44, 49);
    QTemporaryDir dir;
    TraceRecord r;
    loadTrace(f.write(dir.path(), QStringLiteral("dates.ab1")), r);
    const QByteArray comments = commentsOf(imageOf(r));
    EXPECT_TRUE(comments.contains("STRT=Dec 12, 2009\nSTOP=Dec 13, 2009, 11:44:49\n"
                                  "RUND=20091212 - 20091213.114449\n"));
    const TraceRecord back = reread(imageOf(r));
    EXPECT_EQ(back.runStart, r.runStart);
    EXPECT_EQ(back.runStop, r.runStop);

    r.runStart = RunDateTime{};
    EXPECT_TRUE(commentsOf(imageOf(r)).contains("\nRUND=00000000 - 20091213.114449\n"));
    EXPECT_EQ(reread(imageOf(r)).runStop, r.runStop);
    r.runStop = RunDateTime{};
    EXPECT_FALSE(commentsOf(imageOf(r)).contains("RUND"));
    EXPECT_FALSE(commentsOf(imageOf(r)).contains("STRT"));
}

TEST(ScfWriter, ScfSourceLinesAreCopiedWithoutTheOnesWrittenAfresh)
{
    ScfFixture f = ScfFixture::simple();
    f.comments = "MACH=ABI 310\nEDIT=Jan 1 2000\nNAME=Old\nSMPL=Old\nCLRG=2,2\nRevC=0\nLANE=3\nPRIM=2\n"
                 "SPAC=1.00\nSIGN=A=1\nCOMM=old\nCM00=old too\nCM7=kept\nname=kept\nNAMES=kept\n\n"
                 "DATN=310.ab1\r\nlast line";
    TraceRecord r;
    QTemporaryDir dir;
    loadTrace(f.write(dir.path(), QStringLiteral("source.scf")), r);
    r.sampleName = QStringLiteral("New");
    r.lane = 4;
    r.comment = QStringLiteral("new");
    EXPECT_EQ(commentText(r), std::string("MACH=ABI 310\nCM7=kept\nname=kept\nNAMES=kept\n\n"
                                                 "DATN=310.ab1\r\nlast line\n"
                                                 "NAME=New\nCLRG=2,2\nEDIT=Mar 7 2019\nLANE=4\nPRIM=2\n"
                                          "SPAC=1.00\nSIGN=A=1,C=0,G=0,T=0\nCOMM=new\n") +
                                  '\0');
}

TEST(ScfWriter, ZtrSourceLines)
{
    ZtrFixture f;
    f.chunk("SMP4", ztr::samples(std::vector<int>(16, 7)));
    f.chunk("BASE", ztr::raw("AC"));
    f.chunk("BPOS", ztr::positions({1, 3}));
    f.chunk("TEXT", ztr::text({{"RUN_MACHINE_TYPE", "3730\rx"}, {"RUN_DATE", "2009-12-12"}}));
    QTemporaryDir dir;
    TraceRecord r;
    loadTrace(f.write(dir.path(), QStringLiteral("run.ztr")), r);
    r.spacing = 0.0f;
    EXPECT_EQ(commentText(r, QStringLiteral("run.ztr")),
              std::string("MACH=3730\nDATF=ZTR\nDATN=run.ztr\nCONV=Tracora 2.6.6\nSTOP=Dec 12, 2009\n"
                          "RUND=00000000 - 20091212\nNAME=run\nEDIT=Mar 7 2019\n") +
                  '\0');
}

TEST(ScfWriter, CommentsOfSeveralLines)
{
    struct Case {
        QString comment;
        QByteArray line; // empty: no COMM line
        QString readBack;
    };
    const Case cases[] = {
        {QStringLiteral("a\r\nb"), "COMM=a\\nb\n", QStringLiteral("a\r\nb")},
        {QStringLiteral("a\nb\r\n\r\n"), "COMM=a\\nb\n", QStringLiteral("a\r\nb")},
        {QStringLiteral("a\r\n\r\nb"), "COMM=a\\n\\nb\n", QStringLiteral("a\r\n\r\nb")},
        {QStringLiteral("a\rb"), "COMM=a\\nb\n", QStringLiteral("a\r\nb")},
        {QStringLiteral("\r\n"), "", QString()},
        {QStringLiteral("caf\u00e9 \u4e2d"), "COMM=caf\xc3\xa9 \xe4\xb8\xad\n", QStringLiteral("caf\u00e9 \u4e2d")},
    };
    for (const Case& c : cases) {
        TraceRecord r = plainRecord();
        r.comment = c.comment;
        const QByteArray image = imageOf(r);
        const QByteArray comments = commentsOf(image);
        if (c.line.isEmpty())
            EXPECT_FALSE(comments.contains("COMM=")) << c.comment.toStdString();
        else
            EXPECT_TRUE(comments.endsWith(c.line + '\0')) << comments.toStdString();
        EXPECT_EQ(reread(image).comment, c.readBack) << c.comment.toStdString();
    }
}

TEST(ScfWriter, NameLineStaysOneLineOf256BytesAtMost)
{
    TraceRecord r = plainRecord();
    // 249 ASCII bytes and a two-byte character: 251 bytes do not fit in 250.
    r.sampleName = QString(249, QLatin1Char('n')) + QStringLiteral("\u00e9\u00e9");
    QByteArray comments = commentsOf(imageOf(r));
    EXPECT_TRUE(comments.startsWith("NAME=" + QByteArray(249, 'n') + "\n"));
    r.sampleName = QString(248, QLatin1Char('n')) + QStringLiteral("\u00e9\u00e9");
    EXPECT_EQ(reread(imageOf(r)).sampleName, QString(248, QLatin1Char('n')) + QStringLiteral("\u00e9"));
    r.sampleName = QStringLiteral("first\nLANE=99\r\nx");
    comments = commentsOf(imageOf(r));
    EXPECT_TRUE(comments.startsWith("NAME=first\nEDIT="));
    EXPECT_EQ(reread(imageOf(r)).lane, -1);
}

TEST(ScfWriter, ReversedTrimmedTraceKeepsItsTrimsInThePrivateRecord)
{
    TraceRecord r = plainRecord();
    r.leftTrim = 4;    // before base 1 (peak 5)
    r.rightTrim = 300; // after every base, beyond the points
    r.reversed = true;
    QByteArray image = imageOf(r);
    const QByteArray comments = commentsOf(image);
    EXPECT_TRUE(comments.startsWith("RevC=1\nCLRG=1,3\n")) << comments.toStdString();
    const uint32_t privateOffset = scfField(image, ScfField::privateOffset);
    EXPECT_EQ(scfField(image, ScfField::privateSize), 9u);
    EXPECT_EQ(privateOffset, scfField(image, ScfField::commentsOffset) + scfField(image, ScfField::commentsSize));
    EXPECT_EQ(image.mid(privateOffset), ccutRecord(4, 300, true));

    TraceRecord back = reread(image);
    EXPECT_TRUE(back.reversed);
    EXPECT_EQ(back.leftTrim, r.edited.boundaryBefore(1, 12));
    EXPECT_EQ(back.rightTrim, -1); // the last base is kept: no right trim by index

    // Without the CLRG line the private record restores the trims as they were.
    image.replace("CLRG=", "XLRG=");
    back = reread(image);
    EXPECT_EQ(back.leftTrim, 4);
    EXPECT_EQ(back.rightTrim, 300);
    EXPECT_TRUE(back.reversed);

    r.leftTrim = -1;
    r.rightTrim = 0;
    r.reversed = false;
    image = imageOf(r);
    EXPECT_TRUE(commentsOf(image).startsWith("CLRG=0,0\n"));
    EXPECT_EQ(image.mid(scfField(image, ScfField::privateOffset)), ccutRecord(-1, 0, false));
}

TEST(ScfWriter, SignalLineNamesOnlyLetteredChannels)
{
    TraceRecord r = plainRecord();
    r.traces.signal = {5, 6, 7, 8};
    EXPECT_TRUE(commentsOf(imageOf(r)).contains("\nSIGN=G=5,A=6,T=7,C=8\n"));
    r.traces.channels[1].base = 0;
    EXPECT_TRUE(commentsOf(imageOf(r)).contains("\nSIGN=G=5,T=7,C=8\n"));
    r.traces.signal[0] = 0; // no signal strengths
    EXPECT_FALSE(commentsOf(imageOf(r)).contains("SIGN"));
}

TEST(ScfWriter, WritesTheFileAtThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.scf"));
    TraceRecord r = plainRecord();
    writeScf(path, r, QStringLiteral("src.ztr"));
    TraceRecord back;
    EXPECT_EQ(loadTrace(path, back).format, TraceFormat::Scf);
    EXPECT_EQ(back.edited.bases, r.edited.bases);
    EXPECT_EQ(back.sampleName, QStringLiteral("out"));
}

void expectWriteFailure(const QString& path, std::optional<CFileException::Cause> cause)
{
    try {
        writeScf(path, plainRecord(), QString());
        ADD_FAILURE() << "writing " << path.toStdString() << " succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.path(), path);
        if (cause) {
            EXPECT_EQ(e.cause(), *cause) << e.message().toStdString();
        }
        EXPECT_FALSE(e.systemText().isEmpty());
        EXPECT_TRUE(e.message().contains(path));
    }
}

TEST(ScfWriter, WriteFailuresNameThePathAndTheSystemsReason)
{
    QTemporaryDir dir;
    expectWriteFailure(dir.filePath(QStringLiteral("missing/out.scf")), CFileException::fileNotFound);
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        expectWriteFailure(QStringLiteral("/dev/full"), CFileException::diskFull);
}

TEST(ScfWriter, ReadOnlyFolderIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes through folder permissions";
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The system's text says why; the cause the file layer picks is its own affair.
    expectWriteFailure(dir.filePath(QStringLiteral("out.scf")), std::nullopt);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

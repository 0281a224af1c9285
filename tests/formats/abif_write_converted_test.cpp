// Traces that came from SCF or ZTR saved as ABIF: a new file built from the
// record alone, with the entries and order that files converted by this
// program have, reading back to the same trace.

#include "support/test_names.h"
#include "abif_write_checks.h"
#include "formats/abif_write.h"
#include "formats/abif_writer.h"
#include "formats/invalid_file_exception.h"
#include "support/shared_traces.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
RunDateTime stamp(int year, int month, int day, int hour = 60, int minute = 0, int second = 0)
{
    RunDateTime r;
    r.year = year;
    r.month = uint8_t(month);
    r.day = uint8_t(day);
    r.hour = uint8_t(hour);
    r.minute = uint8_t(minute);
    r.second = uint8_t(second);
    return r;
}

// A record as the SCF reader leaves it: no ABIF image, no ZTR chunks.
TraceRecord scfRecord()
{
    TraceRecord r;
    r.traces = makeTraces(120);
    r.traces.signal = {11, 22, 33, 44};
    std::vector<int32_t> peaks;
    for (int i = 0; i < 12; ++i)
        peaks.push_back(5 + 10 * i);
    r.edited = makeCalls(peaks);
    r.hasQuality = true;
    r.sampleName = QStringLiteral("Probe-ß");
    r.comment = QStringLiteral("line one\r\nline two\r\n");
    r.lane = 7;
    r.basecallStart = 12;
    r.spacing = 10.5f;
    r.runStart = stamp(2019, 2, 7, 14, 5, 9);
    r.runStop = stamp(2019, 2, 8);
    r.leftTrim = 20;   // two bases before it
    r.rightTrim = 100; // ten bases up to it
    r.reversed = true;
    r.scfComments = QByteArray("MACH=ABI 3730xl\nDYEP= =KB_3730_POP7_BDTv3.mob\r\nBCSW=KB 1.4.0\nNAME=x\n");
    r.scfComments += '\0';
    r.saveType = 2;
    return r;
}

class AbifWriteConverted : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

TEST_F(AbifWriteConverted, ScfTraceGetsTheSortedDirectoryOfAConvertedFile)
{
    writeAbif(path("scf.ab1"), scfRecord());
    const CAbiRead abif = loadAbif(path("scf.ab1"));
    EXPECT_EQ(directoryKeys(abif),
              QStringList({"ASPt 1", "CLRG 1", "CLRG 2", "CMNT 1", "DATA 9", "DATA 10", "DATA 11", "DATA 12",
                           "DySN 1", "FWO_ 1", "LANE 1", "MCHN 1", "PBAS 1", "PBAS 2", "PCON 1", "PCON 2", "PLOC 1",
                           "PLOC 2", "RUND 1", "RUND 2", "RUNT 1", "RevC 1", "S/N% 1", "SMPL 1", "SPAC 1",
                           "SVER 2"}));
}

TEST_F(AbifWriteConverted, ScfTraceReadsBackWithEverythingTheFileCanHold)
{
    const TraceRecord r = scfRecord();
    const TraceRecord back = writeAndRead(r, path("scf.ab1"));
    EXPECT_EQ(back.sourceKind(), SourceKind::abif);
    expectSameTraces(r.traces, back.traces, "traces");
    expectSameCalls(r.edited, back.edited, "edited");
    expectSameCalls(r.edited, back.original, "original");
    EXPECT_TRUE(back.hasQuality);
    EXPECT_EQ(back.leftTrim, 22);   // between the second and third peak
    EXPECT_EQ(back.rightTrim, 102); // between the tenth and eleventh
    EXPECT_TRUE(back.reversed);
    EXPECT_EQ(back.comment, QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(back.sampleName, r.sampleName);
    EXPECT_TRUE(back.runStart == r.runStart);
    EXPECT_TRUE(back.runStop == r.runStop);
    EXPECT_EQ(back.spacing, r.spacing);
    EXPECT_EQ(back.lane, 7);
    EXPECT_EQ(back.basecallStart, 12);
    EXPECT_EQ(back.codeSet, 4);
    EXPECT_EQ(back.saveType, 1);
    // The SCF comment values travel in the entries the information dialog shows.
    EXPECT_EQ(back.abif.wideText(back.instrumentEntry), QStringLiteral("ABI 3730xl"));
    EXPECT_EQ(back.abif.wideText(back.dyeEntry), QStringLiteral("KB_3730_POP7_BDTv3.mob"));
    EXPECT_EQ(back.abif.wideText(back.softwareEntry), QStringLiteral("KB 1.4.0"));
    EXPECT_EQ(back.abif.entries[size_t(back.softwareEntry)].number, 2);
}

TEST_F(AbifWriteConverted, SoftwareVersionIsTheFirstScfValueThatIsThere)
{
    const struct {
        const char* comments;
        const char* version; // nullptr: no SVER 2
    } cases[] = {
        {"BCSW=\nTPSW=tp 2\nVER2=v3\n", "tp 2"},
        {"VER2=v3\nbcsw=lower case key\n", "lower case key"},
        {"VER2=v3\n", "v3"},
        {"BCSWX=no\nXBCSW=no\n", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        TraceRecord r = scfRecord();
        r.scfComments = QByteArray(c.comments);
        writeAbif(path("version.ab1"), r);
        const CAbiRead abif = loadAbif(path("version.ab1"));
        const int32_t entry = findEntry(abif, "SVER", 2);
        if (c.version)
            EXPECT_EQ(abif.wideText(entry), QString::fromLatin1(c.version)) << c.comments;
        else
            EXPECT_EQ(entry, -1) << c.comments;
        EXPECT_EQ(findEntry(abif, "MCHN", 1), -1);
        EXPECT_EQ(findEntry(abif, "DySN", 1), -1);
    }
}

TEST_F(AbifWriteConverted, LongScfValuesAreCutTo255BytesUnchanged)
{
    TraceRecord r = scfRecord();
    const QByteArray machine = QByteArray(250, 'm') + QByteArray("\xff\xfe", 2) + QByteArray(48, 'z');
    r.scfComments = "MACH=" + machine + "\n";
    writeAbif(path("long.ab1"), r);
    const CAbiRead abif = loadAbif(path("long.ab1"));
    EXPECT_EQ(entryData(abif, findEntry(abif, "MCHN", 1)), char(255) + machine.left(255));
}

TEST_F(AbifWriteConverted, ZtrTraceTakesNothingFromScfComments)
{
    TraceRecord r = scfRecord();
    r.ztr.chunks.emplace_back();
    r.runStart = RunDateTime();
    r.reversed = false;
    r.leftTrim = r.rightTrim = -1;
    r.basecallStart = -1;
    writeAbif(path("ztr.ab1"), r);
    const CAbiRead abif = loadAbif(path("ztr.ab1"));
    EXPECT_EQ(directoryKeys(abif),
              QStringList({"CMNT 1", "DATA 9", "DATA 10", "DATA 11", "DATA 12", "FWO_ 1", "LANE 1", "PBAS 1",
                           "PBAS 2", "PCON 1", "PCON 2", "PLOC 1", "PLOC 2", "RUND 2", "S/N% 1", "SMPL 1",
                           "SPAC 1"}));
}

TEST_F(AbifWriteConverted, BareRecordsStillMakeReadableFiles)
{
    TraceRecord r;
    r.traces = makeTraces(40, 80); // up to 71920: longs
    r.edited = makeCalls({3, 13, 23});
    r.edited.quality.assign(3, 0);
    TraceRecord back = writeAndRead(r, path("bare.ab1"));
    EXPECT_EQ(directoryKeys(back.abif), QStringList({"DATA 9", "DATA 10", "DATA 11", "DATA 12", "FWO_ 1", "PBAS 1",
                                                     "PBAS 2", "PLOC 1", "PLOC 2"}));
    EXPECT_EQ(back.abif.entries[0].elementType, 5);
    expectSameTraces(r.traces, back.traces, "traces");
    expectSameCalls(r.edited, back.edited, "edited");
    EXPECT_EQ(back.sampleName, QStringLiteral("bare")); // no name: the reader takes the file's

    const TraceRecord empty;
    back = writeAndRead(empty, path("empty.ab1"));
    EXPECT_EQ(directoryKeys(back.abif), QStringList({"FWO_ 1", "PBAS 1", "PBAS 2", "PLOC 1", "PLOC 2"}));
    EXPECT_EQ(back.traces.channelCount, 0);
    EXPECT_TRUE(back.edited.empty());
}

TEST_F(AbifWriteConverted, RefusesOddRecordsBeforeTouchingTheTarget)
{
    const QString target = path("target.ab1");
    const struct {
        const char* name;
        void (*spoil)(TraceRecord&);
        QString text;
    } cases[] = {
        {"600 million points", [](TraceRecord& r) { r.traces.pointCount = 600'000'000; }, CAbiWrite::tooLargeText()},
        {"short channel", [](TraceRecord& r) { r.traces.channels[1].samples.pop_back(); },
         QStringLiteral("the trace data is inconsistent and cannot be stored as ABIF")},
        {"calls of unequal length", [](TraceRecord& r) { r.edited.positions.pop_back(); },
         QStringLiteral("the trace data is inconsistent and cannot be stored as ABIF")},
        {"five channels", [](TraceRecord& r) { r.traces.channelCount = 5; },
         QStringLiteral("the trace data is inconsistent and cannot be stored as ABIF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        TraceRecord r = scfRecord();
        c.spoil(r);
        try {
            writeAbif(target, r);
            ADD_FAILURE() << "the record was written";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.path(), target);
            EXPECT_EQ(e.systemText(), c.text);
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    }
}

// The shared SCF and ZTR traces, once loadTrace reads those formats.
class SharedConvertedToAbif : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedConvertedToAbif, ReadsBackAsTheSourceTrace)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString name = QString::fromLatin1(GetParam());
    TraceRecord source;
    try {
        source = readTrace(sharedTracePath(name));
    } catch (const CInvalidFileException&) {
        GTEST_SKIP() << "loadTrace does not read " << name.section(QLatin1Char('.'), -1).toStdString()
                     << " files yet";
    }
    ASSERT_NE(source.sourceKind(), SourceKind::abif);
    QTemporaryDir dir;
    const QString out = dir.filePath(name + QStringLiteral(".ab1"));
    const TraceRecord back = writeAndRead(source, out);

    EXPECT_TRUE(isSortedDirectory(back.abif));
    // Only the entries a conversion writes, each once.
    const QStringList allowed = {"ASPt", "CLRG", "CMNT", "DATA", "DySN", "FWO_", "LANE", "MCHN", "PBAS",
                                 "PCON", "PLOC", "RUND", "RUNT", "RevC", "S/N%", "SMPL", "SPAC", "SVER"};
    const QStringList keys = directoryKeys(back.abif);
    for (const QString& key : keys) {
        EXPECT_TRUE(allowed.contains(key.left(4))) << key.toStdString();
        EXPECT_EQ(keys.count(key), 1) << key.toStdString();
    }

    expectSameTraces(source.traces, back.traces, "traces");
    expectSameCalls(source.edited, back.edited, "edited");
    expectSameCalls(source.edited, back.original, "original");
    EXPECT_EQ(back.sampleName, source.sampleName);
    QString comment = source.comment;
    while (comment.endsWith(QLatin1Char('\n')) || comment.endsWith(QLatin1Char('\r')))
        comment.chop(1);
    EXPECT_EQ(back.comment, comment);
    EXPECT_EQ(back.reversed, source.reversed);
    EXPECT_TRUE(back.runStart == source.runStart);
    EXPECT_TRUE(back.runStop == source.runStop);
    EXPECT_EQ(back.spacing, source.spacing);
    EXPECT_EQ(back.lane, source.lane);
    EXPECT_EQ(back.basecallStart, source.basecallStart);
    // Trims come back between peaks, with the same bases on each side.
    if (source.leftTrim < 0) {
        EXPECT_EQ(back.leftTrim, -1);
    }
    if (source.rightTrim < 0) {
        EXPECT_EQ(back.rightTrim, -1);
    }
    if (back.leftTrim >= 0) {
        EXPECT_EQ(back.edited.indexAtPosition(back.leftTrim), source.edited.indexAtPosition(source.leftTrim));
    }
    if (back.rightTrim >= 0) {
        EXPECT_EQ(back.edited.indexAtPosition(back.rightTrim), source.edited.indexAtPosition(source.rightTrim));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SharedConvertedToAbif,
                         ::testing::Values("310_v2.scf", "310_v2_8bit.scf", "310_v3.scf", "3730.scf", "3730_ztr1.ztr",
                                           "3730_ztr2.ztr", "3730_ztr3.ztr"),
                         [](const auto& param) { return testCaseName(param.param); });
} // namespace

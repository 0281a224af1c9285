// Exact bytes of every sequence format for the fixture record.

#include "support/test_names.h"
#include "export_fixture.h"

#include "export/sequence_formats.h"
#include "export/sequence_writer.h"

#include <QList>
#include <gtest/gtest.h>

namespace {
struct FormatCase {
    const char* label;
    ExportFormat format;
    ExportLayout layout;
    int32_t first;
    int32_t count;
    const char* name;
    QByteArray expected;
};

const QByteArray rsfHeader = "!!RICH_SEQUENCE 1.0\r\n..\r\n";
const QByteArray rsfBody = "{\r\nname  my_sample_12" + QByteArray(67, ' ') +
                           "\r\ntype  DNA\r\ndescrip  -\r\ncreation-date  03/07/2019 14:05:09\r\n"
                           "sequence-ID  -\r\noffset  0\r\nchecksum  4163\r\nsequence\r\n"
                           "  acgtacgtnnacgtrykmacgtuac\r\n}\r\n";
const QByteArray emblHead = "ID   my_sample_ standard; DNA; SYN; 25 BP.\r\n"
                            "AC   .\r\nDT   07-Mar-2019\r\nDE   .\r\nKW   .\r\nOS   .\r\n"
                            "FH   Key             Location/Qualifiers\r\n";

const FormatCase formatCases[] = {
    {"line", ExportFormat::line, {}, 0, 25, "my sample 12", "ACGTACGTNNacgtRYKMACGTUAC"},
    {"line part", ExportFormat::line, {}, 10, 5, "x", "acgtR"},
    {"line past the end", ExportFormat::line, {}, 20, 99, "x", "GTUAC"},
    {"formatted 10x6 numbered", ExportFormat::formatted, {10, 6, true}, 0, 25, "x",
     " 1 ACGTACGTNN acgtRYKMAC GTUAC \r\n"},
    {"formatted default", ExportFormat::formatted, {60, 1, false}, 0, 25, "x", "ACGTACGTNNacgtRYKMACGTUAC\r\n"},
    {"formatted 10x1 numbered", ExportFormat::formatted, {10, 1, true}, 0, 25, "x",
     " 1 ACGTACGTNN\r\n11 acgtRYKMAC\r\n21 GTUAC\r\n"},
    {"formatted 4x2", ExportFormat::formatted, {4, 2, false}, 0, 25, "x",
     "ACGT ACGT\r\nNNac gtRY\r\nKMAC GTUA\r\nC \r\n"},
    {"formatted number wider than count-1", ExportFormat::formatted, {1, 1, true}, 0, 10, "x",
     "1 A\r\n2 C\r\n3 G\r\n4 T\r\n5 A\r\n6 C\r\n7 G\r\n8 T\r\n9 N\r\n10 N\r\n"},
    {"formatted 5000x3 clamped", ExportFormat::formatted, {5000, 3, false}, 0, 25, "x",
     "ACGTACGTNNacgtRYKMACGTUAC\r\n"},
    {"formatted empty", ExportFormat::formatted, {10, 6, true}, 0, 0, "x", ""},
    {"fasta", ExportFormat::fasta, {}, 0, 25, "my sample 12", ">my_sample_12\r\nACGTACGTNNacgtRYKMACGTUAC\r\n"},
    {"fasta ignores the formatted layout", ExportFormat::fasta, {4, 2, true}, 0, 25, "a b",
     ">a_b\r\nACGTACGTNNacgtRYKMACGTUAC\r\n"},
    {"fasta empty", ExportFormat::fasta, {}, 0, 0, "", ">\r\n"},
    {"fastq", ExportFormat::fastq, {}, 0, 25, "my sample 12",
     "@my_sample_12\r\nACGTACGTNNacgtRYKMACGTUAC\r\n+my_sample_12\r\n!&+05:?DINSX]bglqv{~~~~~~\r\n"},
    {"fastq single base", ExportFormat::fastq, {}, 8, 1, "q", "@q\r\nN\r\n+q\r\nI\r\n"},
    {"fastq empty", ExportFormat::fastq, {}, 0, 0, "q", "@q\r\n\r\n+q\r\n\r\n"},
    {"embl", ExportFormat::embl, {}, 0, 25, "my sample 12",
     emblHead + "SQ   Sequence 25 BP; 5 A; 5 C; 4 G; 5 T; 6 other;\r\n"
                "     acgtacgtnn acgtrykmac gtuac " + QByteArray(38, ' ') + "       25\r\n//\r\n"},
    {"embl short name", ExportFormat::embl, {}, 0, 0, "abc",
     "ID   abc        standard; DNA; SYN; 0 BP.\r\n" + emblHead.mid(44) +
         "SQ   Sequence 0 BP; 0 A; 0 C; 0 G; 0 T; 0 other;\r\n//\r\n"},
    {"embl empty name", ExportFormat::embl, {}, 0, 0, "",
     "ID              standard; DNA; SYN; 0 BP.\r\n" + emblHead.mid(44) +
         "SQ   Sequence 0 BP; 0 A; 0 C; 0 G; 0 T; 0 other;\r\n//\r\n"},
    {"genbank", ExportFormat::genBank, {}, 0, 25, "my sample 12",
     "LOCUS       my_sample_12              25 bp ds-DNA              SYN 07-Mar-2019\r\n"
     "DEFINITION  .\r\nACCESSION   .\r\nKEYWORDS    .\r\nSOURCE      .\r\n"
     "BASE COUNT        5 a      5 c      4 g      5 t      6 other\r\n"
     "ORIGIN      \r\n        1 acgtacgtnn acgtrykmac gtuac \r\n//\r\n"},
    {"genbank empty", ExportFormat::genBank, {}, 0, 0, "a long sample name here",
     "LOCUS       a_long_sample_name         0 bp ds-DNA              SYN 07-Mar-2019\r\n"
     "DEFINITION  .\r\nACCESSION   .\r\nKEYWORDS    .\r\nSOURCE      .\r\n"
     "BASE COUNT        0 a      0 c      0 g      0 t      0 other\r\n"
     "ORIGIN      \r\n//\r\n"},
    {"gcg rsf", ExportFormat::gcgRsf, {}, 0, 25, "my sample 12", rsfHeader + rsfBody},
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.label;
}

class SequenceFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SequenceFormats, WritesExactBytes)
{
    const FormatCase& c = GetParam();
    CSequenceWriter writer(c.format, c.layout);
    const QByteArray text =
        writer.text(fixtureCalls(), c.first, c.count, QString::fromUtf8(c.name), fixtureDate(), false);
    EXPECT_EQ(text.toStdString(), c.expected.toStdString());
}

std::string caseName(const ::testing::TestParamInfo<FormatCase>& info)
{
    return testCaseName(info.param.label);
}

INSTANTIATE_TEST_SUITE_P(Fixture, SequenceFormats, ::testing::ValuesIn(formatCases), caseName);

TEST(SequenceWriter, GcgRsfAppendLeavesOutTheFileHeader)
{
    CSequenceWriter writer(ExportFormat::gcgRsf, {});
    EXPECT_EQ(writer.text(fixtureCalls(), 0, 25, QStringLiteral("my sample 12"), fixtureDate(), true).toStdString(),
              rsfBody.toStdString());
}

TEST(SequenceWriter, GcgChecksumIgnoresCaseAndWrapsEvery57Bases)
{
    const QByteArray lower = "acgt", upper = "ACGT";
    auto span = [](const QByteArray& b) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    };
    EXPECT_EQ(gcgChecksum(span(upper)), 65 * 1 + 67 * 2 + 71 * 3 + 84 * 4);
    EXPECT_EQ(gcgChecksum(span(lower)), 748);
    // 160 bases: the weights restart at 1 after base 57 and the sum is taken modulo 10000.
    EXPECT_EQ(gcgChecksum(span(QByteArray("ACGT").repeated(40))), 4947);
}

TEST(SequenceWriter, ClampsTheFormattedLayoutAndReportsIt)
{
    struct Case {
        ExportLayout in, out;
    } cases[] = {
        {{5000, 3, false}, {4083, 1, false}}, {{0, 0, true}, {60, 1, true}},   {{-5, -1, false}, {60, 1, false}},
        {{60, 1000, false}, {60, 66, false}}, {{4083, 2, false}, {4083, 1, false}}, {{10, 6, true}, {10, 6, true}},
        {{10, 371, false}, {10, 371, false}}, {{10, 372, false}, {10, 371, false}},
        {{60, 2147483647, false}, {60, 66, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.blockSize << " x " << c.in.blocksPerLine);
        EXPECT_EQ(clampedLayout(c.in), c.out);
        EXPECT_EQ(CSequenceWriter(ExportFormat::formatted, c.in).layout(), c.out);
        EXPECT_EQ(CSequenceWriter(ExportFormat::fasta, c.in).layout(), c.out);
        // The other formats leave the settings alone.
        EXPECT_EQ(CSequenceWriter(ExportFormat::embl, c.in).layout(), c.in);
    }
}

TEST(SequenceWriter, FormatValuesAboveTheLastReadAsGcgRsf)
{
    EXPECT_EQ(exportFormatFromValue(9), ExportFormat::gcgRsf);
    EXPECT_EQ(exportFormatFromValue(3), ExportFormat::fastq);
    CSequenceWriter writer(ExportFormat(9), {});
    EXPECT_TRUE(writer.text(fixtureCalls(), 0, 1, {}, fixtureDate(), false).startsWith(rsfHeader));
}

TEST(SequenceWriter, NamesAreCutToEachFormatsByteLimit)
{
    const CBaseCalls calls = fixtureCalls();
    auto firstLine = [&](ExportFormat format, const QString& name) {
        QByteArray text = CSequenceWriter(format, {}).text(calls, 0, 1, name, fixtureDate(), false);
        return text.left(text.indexOf("\r\n"));
    };
    const QString longName = QString(5000, QLatin1Char('n'));
    EXPECT_EQ(firstLine(ExportFormat::fasta, longName).size(), 1 + 4094);
    EXPECT_EQ(firstLine(ExportFormat::fastq, longName).size(), 1 + 254);
    EXPECT_EQ(firstLine(ExportFormat::genBank, longName).mid(12, 19), QByteArray(18, 'n') + ' ');
    EXPECT_EQ(firstLine(ExportFormat::embl, longName).mid(5, 11), QByteArray(10, 'n') + ' ');
    // A character of several bytes is never split: "é" is two bytes in UTF-8.
    EXPECT_EQ(firstLine(ExportFormat::embl, QStringLiteral("abcdefghi\u00e9")),
              QByteArray("ID   abcdefghi  standard; DNA; SYN; 1 BP."));
    EXPECT_EQ(firstLine(ExportFormat::embl, QStringLiteral("abcdefgh\u00e9")),
              QByteArray("ID   abcdefgh\xc3\xa9 standard; DNA; SYN; 1 BP."));
}

TEST(SequenceWriter, EmblLinesAreEightyCharactersWithTheLastBaseNumber)
{
    CBaseCalls calls;
    calls.resize(125);
    for (auto& b : calls.bases)
        b = 'G';
    for (int32_t count : {1, 10, 59, 60, 61, 125}) {
        SCOPED_TRACE(count);
        const QByteArray text = CSequenceWriter(ExportFormat::embl, {}).text(calls, 0, count, {}, fixtureDate(), false);
        const QList<QByteArray> lines = text.split('\n');
        int64_t bases = 0;
        int32_t last = 0;
        for (const QByteArray& line : lines) {
            if (!line.startsWith("     "))
                continue;
            ASSERT_EQ(line.size(), 81) << line.toStdString();
            EXPECT_TRUE(line.endsWith('\r'));
            EXPECT_EQ(line.at(70), ' ');
            last = line.mid(71, 9).trimmed().toInt();
            bases += line.left(71).count('g');
        }
        EXPECT_EQ(bases, count);
        EXPECT_EQ(last, count);
    }
}

TEST(SequenceWriter, GenBankGroupsSixtyBasesPerNumberedLine)
{
    CBaseCalls calls;
    calls.resize(61);
    for (auto& b : calls.bases)
        b = 'T';
    const QByteArray text = CSequenceWriter(ExportFormat::genBank, {}).text(calls, 0, 61, {}, fixtureDate(), false);
    const QByteArray full = "ttttttttt" "t ";
    const QByteArray origin = "ORIGIN      \r\n        1 " + full.repeated(5) + QByteArray(10, 't') +
                              "\r\n       61 t \r\n//\r\n";
    EXPECT_TRUE(text.endsWith(origin)) << text.toStdString();
}

TEST(SequenceWriter, BaseCountsDescribeOnlyTheWrittenBases)
{
    // Bases 10 ... 19 of the fixture: acgtRYKMAC.
    const QByteArray text = CSequenceWriter(ExportFormat::embl, {}).text(fixtureCalls(), 10, 10, {}, fixtureDate(), false);
    EXPECT_TRUE(text.contains("SQ   Sequence 10 BP; 2 A; 2 C; 1 G; 1 T; 4 other;\r\n")) << text.toStdString();
    const QByteArray gb = CSequenceWriter(ExportFormat::genBank, {}).text(fixtureCalls(), 10, 10, {}, fixtureDate(), false);
    EXPECT_TRUE(gb.contains("BASE COUNT        2 a      2 c      1 g      1 t      4 other\r\n")) << gb.toStdString();
}

// Dates the export itself when the trace has none; the clock may pass
// midnight during the test, so either reading is accepted.
TEST(SequenceWriter, MissingRunDateGivesTodaysDate)
{
    auto dateText = [](const RunDateTime& d) {
        static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        return QByteArray::number(d.day).rightJustified(2, '0') + '-' + months[d.month] + '-' +
               QByteArray::number(d.year);
    };
    const RunDateTime before = RunDateTime::current();
    const QByteArray embl = CSequenceWriter(ExportFormat::embl, {}).text(fixtureCalls(), 0, 3, {}, {}, false);
    const QByteArray gb = CSequenceWriter(ExportFormat::genBank, {}).text(fixtureCalls(), 0, 3, {}, {}, false);
    const RunDateTime after = RunDateTime::current();
    const bool emblToday = embl.contains("DT   " + dateText(before) + "\r\n") ||
                           embl.contains("DT   " + dateText(after) + "\r\n");
    EXPECT_TRUE(emblToday) << embl.toStdString();
    const bool gbToday = gb.contains(" SYN " + dateText(before) + "\r\n") || gb.contains(" SYN " + dateText(after) + "\r\n");
    EXPECT_TRUE(gbToday) << gb.toStdString();
}

TEST(SequenceWriter, GcgRsfDatesADateWithoutTimeByTheExport)
{
    RunDateTime dateOnly = fixtureDate();
    dateOnly.hour = 60;
    const RunDateTime before = RunDateTime::current();
    const QByteArray rsf = CSequenceWriter(ExportFormat::gcgRsf, {}).text(fixtureCalls(), 0, 3, {}, dateOnly, false);
    const RunDateTime after = RunDateTime::current();
    EXPECT_FALSE(rsf.contains("03/07/2019")) << rsf.toStdString();
    const QByteArray year = "/" + QByteArray::number(before.year) + ' ';
    const QByteArray laterYear = "/" + QByteArray::number(after.year) + ' ';
    EXPECT_TRUE(rsf.contains(year) || rsf.contains(laterYear)) << rsf.toStdString();
    // EMBL needs no time and keeps the stored date.
    const QByteArray embl = CSequenceWriter(ExportFormat::embl, {}).text(fixtureCalls(), 0, 3, {}, dateOnly, false);
    EXPECT_TRUE(embl.contains("DT   07-Mar-2019\r\n"));
}
} // namespace

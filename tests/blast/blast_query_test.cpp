#include "blast/blast_encoding.h"
#include "blast/blast_query.h"

#include "formats/trace_record.h"

#include <gtest/gtest.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

const QByteArray formatPart = "&FORMAT_TYPE=HTML&NCBI_GI=T";

// A sequence of n bases, cycling through ACGT.
QByteArray bases(int32_t n)
{
    QByteArray text(n, 'A');
    for (int32_t i = 0; i < n; ++i)
        text[i] = "ACGT"[i % 4];
    return text;
}

struct QueryCase {
    const char* what;
    QByteArray bases;
    QueryRange range;
    QByteArray rangePart; // expected between the format and "&QUERY="
    QByteArray sent;      // expected bases after the header
};

TEST(BlastQuery, RangeAndBasesSent)
{
    const QByteArray long600k = bases(600000);
    const QueryCase cases[] = {
        {"whole sequence", "ACGTACGT", {0, 8}, "", "ACGTACGT"},
        {"region of a short sequence", bases(1000), {99, 899}, "&QUERY_FROM=100&QUERY_TO=899", bases(1000)},
        {"1000 of 600000 bases", long600k, {1000, 2000}, "", long600k.mid(1000, 1000)},
        {"two thirds of 600000 bases", long600k, {0, 400000}, "&QUERY_FROM=1&QUERY_TO=400000", long600k},
        {"just under two thirds", long600k, {1, 400000}, "", long600k.mid(1, 399999)},
        {"gaps before and in the region", "A-C GT-AC", {2, 8}, "&QUERY_FROM=2&QUERY_TO=5", "ACGTAC"},
        {"region ending on a gap", "ACGT-", {1, 5}, "&QUERY_FROM=2&QUERY_TO=4", "ACGT"},
        {"region starting on a gap", "A-CG", {1, 4}, "&QUERY_FROM=2&QUERY_TO=3", "ACG"},
        {"range beyond the bases", "ACGT", {2, 99}, "&QUERY_FROM=3&QUERY_TO=4", "ACGT"},
        // A crafted trace's letters must not start fields of their own.
        {"letters that would end the query", "AC&PROGRAM=x#T", {0, 14}, "", "AC%26PROGRAM%3Dx%23T"},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray request = blastRequestText("CMD=Put", c.bases, u"s"_s, c.range);
        EXPECT_EQ(request.toStdString(),
                  ("CMD=Put" + formatPart + c.rangePart + "&QUERY=%3Es%0A" + c.sent).toStdString());
    }
}

TEST(BlastQuery, HeaderLineEncoded)
{
    const struct {
        QString name;
        QByteArray header;
    } cases[] = {
        {u"my sample"_s, "%3Emy_sample%0A"},
        {u"Müller é"_s, "%3EM%C3%BCller_%C3%A9%0A"},
        {u"a&b=c/W#1"_s, "%3Ea%26b%3Dc%2F%57%231%0A"},
        // Cut to whole characters: 123 letters leave no room for the 2-byte "é".
        {QString(123, u'x') + u"é"_s, "%3E" + QByteArray(123, 'x') + "%0A"},
        {QString(122, u'x') + u"é"_s, "%3E" + QByteArray(122, 'x') + "%C3%A9%0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QByteArray request = blastRequestText({}, "AC", c.name, {0, 2});
        EXPECT_EQ(request.toStdString(), (formatPart + "&QUERY=" + c.header + "AC").toStdString());
    }
}

TEST(BlastQuery, EncodingOfEveryByte)
{
    const QByteArray escaped = ";/?:@&=+$,%W<>\"#{}|\\^[]`";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QByteArray encoded = blastEncoded(QByteArray(1, c));
        SCOPED_TRACE(byte);
        if (c == ' ')
            EXPECT_EQ(encoded, "+");
        else if (byte < 0x20 || byte >= 0x80 || escaped.contains(c))
            EXPECT_EQ(encoded, '%' + QByteArray(1, c).toHex().toUpper());
        else
            EXPECT_EQ(encoded, QByteArray(1, c));
    }
}

TEST(BlastQuery, OfferedRangeFollowsTheTrims)
{
    TraceRecord record;
    record.edited.resize(10);
    for (int32_t i = 0; i < 10; ++i) {
        record.edited.bases[size_t(i)] = 'A';
        record.edited.positions[size_t(i)] = 10 * i + 5; // peaks at 5, 15, ... 95
    }
    const struct {
        int32_t leftTrim, rightTrim;
        QueryRange range;
    } cases[] = {
        {-1, -1, {0, 10}},  // no trims: every base
        {20, 70, {2, 7}},   // bases 3 ... 7 (1-based) lie between
        {20, -1, {2, 10}},  // to the last base
        {-1, 30, {0, 3}},   // from the first base
        {30, 40, {0, 10}},  // one base between: the whole sequence instead
        {40, 40, {0, 10}},  // none between
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.leftTrim) + " " + std::to_string(c.rightTrim));
        record.leftTrim = c.leftTrim;
        record.rightTrim = c.rightTrim;
        EXPECT_EQ(offeredQueryRange(record), c.range);
    }
    EXPECT_EQ(queryBases(record), QByteArray(10, 'A'));
}

} // namespace

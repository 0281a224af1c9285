// The ABIF file builder: header, data placement, inline data, sorting,
// pStrings, copied entries and every way writing can fail.

#include "support/test_names.h"
#include "abif_fixture.h"
#include "abif_write_checks.h"
#include "formats/abif_write.h"
#include "formats/byte_order.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t be32(const QByteArray& b, qsizetype at)
{
    return readBE32(reinterpret_cast<const uint8_t*>(b.constData()) + at);
}

uint16_t be16(const QByteArray& b, qsizetype at)
{
    return readBE16(reinterpret_cast<const uint8_t*>(b.constData()) + at);
}

class AbifWrite : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(AbifWrite, LaysOutHeaderDataAndDirectoryAsTheFormatDefines)
{
    const QString file = path(QStringLiteral("layout.ab1"));
    const int32_t three[3] = {1, -2, 70000}; // 70000 keeps its low 16 bits
    const int32_t two[2] = {7, 8};
    const int32_t longs[2] = {-5, 100000};
    {
        CAbiWrite w(file, 4);
        w.addShorts("PLOC", 1, three, 3);
        w.addShorts("DATA", 9, two, 2);
        w.addLongs("DATA", 10, longs, 2);
        w.addText("SMPL", 1, QStringLiteral("ab"));
        w.finish();
    }
    const QByteArray b = fileBytes(file);
    ASSERT_EQ(b.size(), 128 + 6 + 8 + 4 * 28);

    EXPECT_EQ(b.left(4), QByteArray("ABIF"));
    EXPECT_EQ(be16(b, 4), 101);
    EXPECT_EQ(b.mid(6, 4), QByteArray("tdir"));
    EXPECT_EQ(be32(b, 10), 1u);
    EXPECT_EQ(be16(b, 14), 1023);
    EXPECT_EQ(be16(b, 16), 28);
    EXPECT_EQ(be32(b, 18), 4u);
    EXPECT_EQ(be32(b, 22), 4u * 28);
    EXPECT_EQ(be32(b, 26), 128u + 14);
    EXPECT_EQ(b.mid(30, 98), QByteArray(98, 0));

    // Data longer than 4 bytes from byte 128 on, in the order added.
    EXPECT_EQ(b.mid(128, 6), QByteArray::fromHex("0001fffe1170"));
    EXPECT_EQ(b.mid(134, 8), QByteArray::fromHex("fffffffb000186a0"));

    // The directory is sorted: DATA 9, DATA 10, PLOC 1, SMPL 1.
    const QByteArray d = b.mid(142);
    EXPECT_EQ(d.mid(0, 28), QByteArray::fromHex("44415441" "00000009" "0004" "0002" "00000002" "00000004"
                                                "00070008" "00000000"));
    EXPECT_EQ(d.mid(28, 28), QByteArray::fromHex("44415441" "0000000a" "0005" "0004" "00000002" "00000008"
                                                 "00000086" "00000000"));
    EXPECT_EQ(d.mid(56, 28), QByteArray::fromHex("504c4f43" "00000001" "0004" "0002" "00000003" "00000006"
                                                 "00000080" "00000000"));
    EXPECT_EQ(d.mid(84, 28), QByteArray::fromHex("534d504c" "00000001" "0012" "0001" "00000003" "00000003"
                                                 "02616200" "00000000"));
}

TEST_F(AbifWrite, SortsByTagCodeThenSignedNumber)
{
    const QString file = path(QStringLiteral("sorted.ab1"));
    const int32_t one[1] = {1};
    {
        CAbiWrite w(file, 8);
        for (const auto& [tag, number] : std::vector<std::pair<const char*, int32_t>>{
                 {"SMPL", 1}, {"S/N%", 1}, {"RevC", 1}, {"RUNT", 2}, {"DATA", 10}, {"DATA", -3}, {"DATA", 9},
                 {"RUNT", 1}})
            w.addShorts(tag, number, one, 1);
        w.finish();
    }
    const CAbiRead abif = loadAbif(file);
    EXPECT_EQ(directoryKeys(abif), QStringList({"DATA -3", "DATA 9", "DATA 10", "RUNT 1", "RUNT 2", "RevC 1",
                                                "S/N% 1", "SMPL 1"}));
}

TEST_F(AbifWrite, WritesLongArraysInPiecesWithoutLosingValues)
{
    const QString file = path(QStringLiteral("long.ab1"));
    std::vector<int32_t> values(5000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = int32_t(i * 7) - 9000;
    {
        CAbiWrite w(file, 2);
        w.addShorts("DATA", 9, values.data(), int32_t(values.size()));
        w.addLongs("DATA", 10, values.data(), int32_t(values.size()));
        w.finish();
    }
    CAbiRead abif = loadAbif(file);
    EXPECT_EQ(abif.values(0, 5000), values);
    EXPECT_EQ(abif.values(1, 5000), values);
    EXPECT_EQ(abif.entries[1].dataOffset(), 128u + 10000);
}

TEST_F(AbifWrite, LimitsPStringsTo255BytesAndTextToWholeCharacters)
{
    const QString file = path(QStringLiteral("text.ab1"));
    const QByteArray bytes(300, 'x');
    const QString fits = QString(253, QLatin1Char('a')) + QStringLiteral("é");    // 255 bytes
    const QString straddles = QString(254, QLatin1Char('a')) + QStringLiteral("é"); // 256 bytes
    {
        CAbiWrite w(file, 4);
        w.addBytes("PSTR", 1, abiPString, reinterpret_cast<const uint8_t*>(bytes.constData()), 300);
        w.addText("TEXT", 1, fits);
        w.addText("TEXT", 2, straddles);
        w.addText("TEXT", 3, QString());
        w.finish();
    }
    CAbiRead abif = loadAbif(file);
    const AbiEntry& cut = abif.entries[size_t(findEntry(abif, "PSTR", 1))];
    EXPECT_EQ(cut.elementCount, 256);
    EXPECT_EQ(cut.dataSize, 256);
    EXPECT_EQ(entryData(abif, findEntry(abif, "PSTR", 1)), char(255) + QByteArray(255, 'x'));
    EXPECT_EQ(abif.wideText(findEntry(abif, "TEXT", 1)), fits);
    EXPECT_EQ(abif.wideText(findEntry(abif, "TEXT", 2)), QString(254, QLatin1Char('a')));
    const int32_t empty = findEntry(abif, "TEXT", 3);
    EXPECT_EQ(abif.entries[size_t(empty)].dataSize, 1);
    EXPECT_EQ(entryData(abif, empty), QByteArray(1, 0));
}

TEST_F(AbifWrite, CopiesEntriesWithAllTheirFieldsAndData)
{
    AbifFixture source;
    source.add({"USER", 3, 1024, 3, 5, QByteArray("fifteen bytes!!")});
    source.add({"TINY", 1, 2, 1, 3, QByteArray("abc")});
    source.add({"ODD_", 2, 4, 2, 9, QByteArray("\x01\x02", 2)}); // a count that disagrees with the size
    const QString sourcePath = source.write(dir.path(), QStringLiteral("source.ab1"));
    const CAbiRead in = loadAbif(sourcePath);

    const QString file = path(QStringLiteral("copy.ab1"));
    {
        CAbiWrite w(file, in.entryCount);
        for (int32_t i = 0; i < in.entryCount; ++i)
            w.copyEntry(in.entries[size_t(i)], in.dataPointer(i), in.dataAvailable(i));
        w.finish();
    }
    const CAbiRead out = loadAbif(file);
    ASSERT_EQ(out.entryCount, 3);
    for (int32_t i = 0; i < in.entryCount; ++i) {
        const AbiEntry& a = in.entries[size_t(i)];
        const int32_t j = findEntry(out, a.tag.data(), a.number);
        ASSERT_GE(j, 0) << entryKey(a).toStdString();
        const AbiEntry& b = out.entries[size_t(j)];
        EXPECT_EQ(a.elementType, b.elementType);
        EXPECT_EQ(a.elementSize, b.elementSize);
        EXPECT_EQ(a.elementCount, b.elementCount);
        EXPECT_EQ(a.dataSize, b.dataSize);
        EXPECT_EQ(entryData(in, i), entryData(out, j));
    }
    // Inline data is left-aligned with the rest of the field zero, handle 0.
    const QByteArray bytes = fileBytes(file);
    const qsizetype tiny = be32(bytes, 26) + 28 * findEntry(out, "TINY", 1);
    EXPECT_EQ(bytes.mid(tiny + 20, 8), QByteArray("abc\0\0\0\0\0", 8));
}

TEST_F(AbifWrite, RefusesDataTheFormatCannotHold)
{
    const QString file = path(QStringLiteral("big.ab1"));
    CAbiWrite w(file, 2);
    // Refused from the count alone, before any value would be read.
    EXPECT_THROW(w.addShorts("DATA", 9, nullptr, 0x40000000), CFileException);
    EXPECT_THROW(w.addLongs("DATA", 9, nullptr, -1), CFileException);
    AbiEntry claims;
    std::memcpy(claims.tag.data(), "USER", 4);
    claims.dataSize = 100;
    const uint8_t few[8] = {};
    try {
        w.copyEntry(claims, few, sizeof few);
        FAIL() << "an entry larger than its data was copied";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.path(), file);
        EXPECT_TRUE(e.systemText().contains(QStringLiteral("USER 0"))) << e.systemText().toStdString();
    }
    try {
        w.addLongs("DATA", 9, nullptr, 0x20000000);
        FAIL() << "2 GiB of data was accepted";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.systemText(), CAbiWrite::tooLargeText());
    }
}

struct WriteFailure {
    const char* name;
    // Returns the path to write to, or empty to skip with the reason in *why.
    QString (*prepare)(const QString& dir, std::string* why);
    const char* systemText;
};

void PrintTo(const WriteFailure& failure, std::ostream* os)
{
    *os << failure.name;
}

const WriteFailure writeFailures[] = {
    {"missing folder",
     [](const QString& dir, std::string*) { return dir + QStringLiteral("/no/such/folder/out.ab1"); },
     "No such file or directory"},
    {"read-only folder",
     [](const QString& dir, std::string* why) {
         if (geteuid() == 0) {
             *why = "running as root, which may write into read-only folders";
             return QString();
         }
         QDir(dir).mkdir(QStringLiteral("locked"));
         QFile::setPermissions(dir + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         return dir + QStringLiteral("/locked/out.ab1");
     },
     "Permission denied"},
    {"full disk",
     [](const QString&, std::string* why) {
         if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
             *why = "/dev/full is not there";
             return QString();
         }
         return QStringLiteral("/dev/full");
     },
     "No space left on device"},
};

class AbifWriteFailure : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(AbifWriteFailure, RaisesFileExceptionWithPathAndSystemText)
{
    QTemporaryDir dir;
    std::string why;
    const QString file = GetParam().prepare(dir.path(), &why);
    if (file.isEmpty())
        GTEST_SKIP() << why;
    std::vector<int32_t> samples(20000, 123);
    try {
        CAbiWrite w(file, 2);
        w.addShorts("DATA", 9, samples.data(), int32_t(samples.size()));
        w.finish();
        FAIL() << "writing to " << file.toStdString() << " succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.path(), file);
        EXPECT_TRUE(e.systemText().contains(QLatin1String(GetParam().systemText))) << e.systemText().toStdString();
        EXPECT_TRUE(e.message().contains(file));
    }
    QFile::setPermissions(dir.path() + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbifWriteFailure, ::testing::ValuesIn(writeFailures), [](const auto& param) { return testCaseName(param.param.name); });
} // namespace

// ABIF sources saved as ABIF: every entry that is not rebuilt from the record
// survives byte for byte, and the file reads back to the same record, also
// after edits.

#include "support/test_names.h"
#include "abif_fixture.h"
#include "abif_write_checks.h"
#include "formats/abif_writer.h"
#include "support/shared_traces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {
// The entries of an ABIF source that a save rebuilds from the record, as the
// writer must treat them: only the first CMNT 1 and SMPL 1.
bool rebuilt(const AbiEntry& e, const TraceRecord& r, bool& commentSeen, bool& nameSeen)
{
    const int32_t n = e.number;
    const auto is = [&](const char* tag) { return e.hasTag(tag); };
    if (is("CMNT") && n == 1)
        return !std::exchange(commentSeen, true);
    if (is("SMPL") && n == 1)
        return !std::exchange(nameSeen, true);
    if (is("DATA"))
        return n >= r.abif.dataBase && n < r.abif.dataBase + r.traces.channelCount;
    if (is("PBAS") || is("PCON") || is("PLOC") || is("CLRG"))
        return n == 1 || n == 2;
    return is("RevC") || (n == 1 && (is("CCut") || is("S/N%") || is("FWO_")));
}

// The entries the record writes, by key.
QStringList writtenFromRecord(const TraceRecord& r)
{
    QStringList keys;
    if (r.leftTrim >= 0 || r.rightTrim >= 0)
        keys << QStringLiteral("CLRG 1") << QStringLiteral("CLRG 2");
    if (r.reversed)
        keys << QStringLiteral("RevC 1");
    if (!r.comment.isEmpty())
        keys << QStringLiteral("CMNT 1");
    for (int n : {1, 2}) {
        const CBaseCalls& calls = n == 1 ? r.edited : r.original;
        keys << QStringLiteral("PBAS %1").arg(n) << QStringLiteral("PLOC %1").arg(n);
        if (calls.hasQualityValues())
            keys << QStringLiteral("PCON %1").arg(n);
    }
    for (int c = 0; c < r.traces.channelCount; ++c)
        keys << QStringLiteral("DATA %1").arg(r.abif.dataBase + c);
    keys << QStringLiteral("FWO_ 1") << QStringLiteral("SMPL 1");
    if (r.traces.hasSignal())
        keys << QStringLiteral("S/N% 1");
    return keys;
}

// Every source entry that is not rebuilt is in the written file with the
// same fields and data; the file holds nothing else but the rebuilt entries.
void expectEntriesKept(const TraceRecord& source, const CAbiRead& written)
{
    EXPECT_TRUE(isSortedDirectory(written));
    std::multimap<QString, int32_t> writtenByKey;
    for (int32_t i = 0; i < written.entryCount; ++i)
        writtenByKey.emplace(entryKey(written.entries[size_t(i)]), i);

    bool commentSeen = false;
    bool nameSeen = false;
    for (int32_t i = 0; i < source.abif.entryCount; ++i) {
        const AbiEntry& e = source.abif.entries[size_t(i)];
        if (rebuilt(e, source, commentSeen, nameSeen))
            continue;
        auto found = writtenByKey.find(entryKey(e));
        ASSERT_NE(found, writtenByKey.end()) << "lost " << entryKey(e).toStdString();
        const AbiEntry& w = written.entries[size_t(found->second)];
        SCOPED_TRACE(entryKey(e).toStdString());
        EXPECT_EQ(e.elementType, w.elementType);
        EXPECT_EQ(e.elementSize, w.elementSize);
        EXPECT_EQ(e.elementCount, w.elementCount);
        EXPECT_EQ(e.dataSize, w.dataSize);
        EXPECT_EQ(entryData(source.abif, i), entryData(written, found->second));
        writtenByKey.erase(found);
    }
    QStringList rest;
    for (const auto& [key, index] : writtenByKey)
        rest << key;
    QStringList expected = writtenFromRecord(source);
    rest.sort();
    expected.sort();
    EXPECT_EQ(rest, expected);
}

class SharedAbifRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(SharedAbifRoundTrip, KeepsEveryEntryNotRebuiltAndReadsBackTheSameRecord)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString name = QString::fromLatin1(GetParam());
    const TraceRecord source = readTrace(sharedTracePath(name));
    QTemporaryDir dir;
    // The same file name, so that names taken from it come out the same.
    const QString path = dir.filePath(name);
    const TraceRecord back = writeAndRead(source, path);
    expectSameRecord(source, back);
    expectEntriesKept(source, back.abif);

    // Saving the saved file again changes nothing at all.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("again")));
    const QString again = dir.filePath(QStringLiteral("again/") + name);
    writeAbif(again, back);
    QFile first(path);
    QFile second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll() == second.readAll());
}

INSTANTIATE_TEST_SUITE_P(Files, SharedAbifRoundTrip,
                         ::testing::Values("310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "empty.ab1",
                                           "no_smpl1.ab1", "nonascii_encoding.ab1", "test.fsa"),
                         [](const auto& param) { return testCaseName(param.param); });
} // namespace

#include "analysis/vector_library.h"
#include "analysis/vector_library_file.h"

#include "vector_test_support.h"

#include "support/file_size_limit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar ch : text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

void writeLibraryFile(const QString& folder, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(u"Tracora.vs"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::vector<VectorEntry> readBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readVectorEntries(buffer);
}

QStringList descriptionsOf(const CVectorSeqs& library)
{
    QStringList names;
    for (const VectorEntry& entry : library.entries())
        names << entry.description;
    return names;
}

TEST(VectorLibraryFile, RoundTripKeepsEveryEntryAndField)
{
    VectorEntry hidden = vectorEntry(u"Old adapter"_s, "CTGTCTCTTATACACATCT", kVectorAt3Prime, 17);
    hidden.hidden = true;
    VectorEntry disabled = vectorEntry(u"pGEM flank"_s, "acgt nnn", kVectorAt5PrimeAnchored, 0);
    disabled.enabled = false;
    const std::vector<VectorEntry> entries{
        vectorEntry(u"Adapter \u03b1 (\u00b5l)"_s, "AGATCGGAAGAGC", kVectorAt5Prime, 2147483647),
        hidden,
        disabled,
        vectorEntry(u"pUC19; EcoRI side"_s, "GTAAAACGACGGCCAGTGAATTC", kVectorAtEitherEnd, 99),
    };
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/not/yet/there"_s;
    ASSERT_TRUE(saveVectorLibrary(CVectorSeqs(entries), folder));

    const CVectorSeqs loaded = loadVectorLibrary({folder}, {});
    EXPECT_EQ(loaded.entries(), entries);

    // The bytes themselves: BOM, fields in order, a bare line feed.
    QFile file(QDir(folder).filePath(u"Tracora.vs"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(bytes.contains(utf16le(u"Old adapter;1CTGTCTCTTATACACATCT;17;12\n"_s)));
    EXPECT_TRUE(bytes.contains(utf16le(u"\npGEM flank;0acgt nnn;0;01\n"_s)));
}

TEST(VectorLibraryFile, SavingReplacesTheWholeFile)
{
    QTemporaryDir dir;
    CVectorSeqs library({vectorEntry(u"First"_s, "ACGTACGTACGT", kVectorAt5Prime, 1),
                         vectorEntry(u"Second"_s, "TTTTGGGGCCCC", kVectorAt3Prime, 2)});
    ASSERT_TRUE(saveVectorLibrary(library, dir.path()));
    ASSERT_TRUE(library.remove(0));
    ASSERT_TRUE(saveVectorLibrary(library, dir.path()));
    EXPECT_EQ(loadVectorLibrary({dir.path()}, {}).entries(), library.entries());
    // Only the library itself is left behind, no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Tracora.vs"_s});
}

TEST(VectorLibraryFile, AFailedSaveKeepsThePreviousLibrary)
{
    QTemporaryDir dir;
    const CVectorSeqs saved({vectorEntry(u"Kept"_s, "ACGTACGTACGT", kVectorAt5Prime, 1)});
    ASSERT_TRUE(saveVectorLibrary(saved, dir.path()));
    std::vector<VectorEntry> many;
    for (int i = 0; i < 50; ++i)
        many.push_back(vectorEntry(u"Entry %1"_s.arg(i), randomBases(40, unsigned(i)), kVectorAtEitherEnd, i));
    {
        const FileSizeLimit fullDisk(256);
        EXPECT_FALSE(saveVectorLibrary(CVectorSeqs(many), dir.path()));
    }
    EXPECT_EQ(loadVectorLibrary({dir.path()}, {}).entries(), saved.entries());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Tracora.vs"_s});
}

TEST(VectorLibraryFile, SaveThatCannotMakeItsFolderFails)
{
    QTemporaryDir dir;
    const QString blocker = dir.path() + u"/file"_s;
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(saveVectorLibrary(CVectorSeqs({vectorEntry(u"A"_s, "ACGT", 0, 1)}), blocker + u"/Tracora"_s));
    EXPECT_FALSE(saveVectorLibrary(CVectorSeqs(), QString()));
}

struct LineCase {
    const char16_t* line;
    const char16_t* description;
    const char* sequence;
    bool enabled;
    int32_t id;
    bool hidden;
    int32_t location;
};

TEST(VectorLibraryFile, LinesAreReadFieldByField)
{
    const LineCase cases[] = {
        {u"Only;1ACGT", u"Only", "ACGT", true, -1, false, kVectorAtEitherEnd},
        {u"Desc   ;0acgt;42;12", u"Desc", "acgt", false, 42, true, kVectorAt3Prime},
        {u"D;1AC;7;09", u"D", "AC", true, 7, false, kVectorAtEitherEnd},
        {u"D;1AC;7;1x", u"D", "AC", true, 7, true, kVectorAtEitherEnd},
        {u"D;1AC;7;1", u"D", "AC", true, 7, false, kVectorAtEitherEnd},
        {u"D;1AC;-5;01", u"D", "AC", true, -1, false, kVectorAt5PrimeAnchored},
        {u"D;;7;00", u"D", "", false, 7, false, kVectorAt5Prime},
        {u"D;12AC;3;00", u"D", "2AC", true, 3, false, kVectorAt5Prime},
        {u"D;1AC;;02", u"D", "AC", true, 0, false, kVectorAt3Prime},
        // A description holding ";" comes back whole.
        {u"a;b; c ;1ACGT;9;02", u"a;b; c", "ACGT", true, 9, false, kVectorAt3Prime},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        const std::optional<VectorEntry> entry = parseVectorLine(QString::fromUtf16(c.line));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->description, QString::fromUtf16(c.description));
        EXPECT_EQ(entry->sequence, QByteArray(c.sequence));
        EXPECT_EQ(entry->enabled, c.enabled);
        EXPECT_EQ(entry->id, c.id);
        EXPECT_EQ(entry->hidden, c.hidden);
        EXPECT_EQ(entry->location, c.location);
    }
    EXPECT_FALSE(parseVectorLine(u"No second field").has_value());
    EXPECT_FALSE(parseVectorLine(u"").has_value());
}

TEST(VectorLibraryFile, FileSkipsBadLinesAndGivesMissingIdsNewOnes)
{
    const QByteArray bytes = QByteArray("\xFF\xFE")
                             + utf16le(u"A;1AC;1;00\r\n"_s + u"no fields\n"_s + u"\uFEFFB;1GG\n"_s + u"\n"_s
                                       + u"C;1TT;-3;03"_s);
    const std::vector<VectorEntry> entries = readBytes(bytes);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, u"A"_s);
    EXPECT_EQ(entries[0].sequence, "AC"); // the CR of a CR LF line end is not part of it
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_EQ(entries[1].description, u"B"_s);
    EXPECT_EQ(entries[1].sequence, "GG");
    EXPECT_TRUE(entries[1].enabled);
    EXPECT_EQ(entries[1].location, kVectorAtEitherEnd);
    EXPECT_GE(entries[1].id, 0);
    EXPECT_EQ(entries[2].description, u"C"_s);
    EXPECT_GE(entries[2].id, 0);
}

TEST(VectorLibraryLoad, UserFileThenProgramFileThenOldSettings)
{
    QTemporaryDir dir;
    const QString user = dir.path() + u"/user"_s;
    const QString program = dir.path() + u"/program"_s;
    writeLibraryFile(user, vectorLibraryBytes({vectorEntry(u"Mine"_s, "ACGTACGT", 0, 1)}));
    writeLibraryFile(program, vectorLibraryBytes({vectorEntry(u"Shipped"_s, "GGGGCCCC", 3, 2)}));
    const std::map<QString, QString> old{
        {u"Vector5"_s, u"CCCTTTAAAGGG"_s},
        {u"Vector51"_s, QString()},              // empty: not used
        {u"Vector52"_s, QString(100, u'A')},     // 100 characters: too long
        {u"Vector3"_s, QString(99, u'G')},       // 99 characters: the longest used
        {u"Vector32"_s, u"TTTACG"_s},
        {u"Vector4"_s, u"AAAAAAAA"_s},           // no such kind
    };
    const LegacyVectorValue legacy = [&old](const QString& name) -> std::optional<QString> {
        const auto found = old.find(name);
        return found == old.end() ? std::nullopt : std::optional<QString>(found->second);
    };
    const QStringList folders{user, program};

    EXPECT_EQ(descriptionsOf(loadVectorLibrary(folders, legacy)), QStringList{u"Mine"_s});
    ASSERT_TRUE(QFile::remove(QDir(user).filePath(u"Tracora.vs"_s)));
    EXPECT_EQ(descriptionsOf(loadVectorLibrary(folders, legacy)), QStringList{u"Shipped"_s});
    ASSERT_TRUE(QFile::remove(QDir(program).filePath(u"Tracora.vs"_s)));

    const CVectorSeqs imported = loadVectorLibrary(folders, legacy);
    EXPECT_EQ(descriptionsOf(imported), (QStringList{u"Vector5_0"_s, u"Vector3_0"_s, u"Vector3_2"_s}));
    ASSERT_EQ(imported.entries().size(), 3u);
    const VectorEntry& first = imported.entries()[0];
    EXPECT_EQ(first.sequence, "CCCTTTAAAGGG");
    EXPECT_EQ(first.location, kVectorAt5Prime);
    EXPECT_TRUE(first.enabled);
    EXPECT_FALSE(first.hidden);
    EXPECT_GE(first.id, 0);
    EXPECT_EQ(imported.entries()[1].sequence, QByteArray(99, 'G'));
    EXPECT_EQ(imported.entries()[1].location, kVectorAt3Prime);
    EXPECT_EQ(imported.entries()[2].sequence, "TTTACG");

    // Without old values either, the library is empty.
    EXPECT_TRUE(loadVectorLibrary(folders, {}).entries().empty());
}

TEST(VectorLibraryLoad, AnEmptyUserFileIsTheUsersEmptyLibrary)
{
    QTemporaryDir dir;
    const QString user = dir.path() + u"/user"_s;
    const QString program = dir.path() + u"/program"_s;
    writeLibraryFile(user, QByteArray("\xFF\xFE"));
    writeLibraryFile(program, vectorLibraryBytes({vectorEntry(u"Shipped"_s, "GGGGCCCC", 3, 2)}));
    EXPECT_TRUE(loadVectorLibrary({user, program}, {}).entries().empty());
}

TEST(VectorIdentifiers, ChecksumOfTheDescriptionXorTheTickKeptPositive)
{
    // Standard CRC-32 of these UTF-16LE bytes without its final inversion
    // (zlib's crc32 gives 0xA290E877).
    EXPECT_EQ(descriptionChecksum(u"123456789"_s), 0x5D6F1788u);
    EXPECT_EQ(descriptionChecksum(QString()), 0xFFFFFFFFu);
    EXPECT_EQ(vectorIdentifier(u"123456789"_s, 0), 0x5D6F1788);
    EXPECT_EQ(vectorIdentifier(u"123456789"_s, 0xFFFFFFFFu), int32_t(~0x5D6F1788u & 0x7FFFFFFFu));
    EXPECT_EQ(vectorIdentifier(QString(), 0x12345678u), int32_t((0xFFFFFFFFu ^ 0x12345678u) & 0x7FFFFFFFu));
    EXPECT_GE(newVectorIdentifier(u"Anything"_s), 0);
}

TEST(CVectorSeqs, HiddenEntriesAreKeptButNeverFoundOrCounted)
{
    VectorEntry hidden = vectorEntry(u"Hidden"_s, "ACGT", 0, 5);
    hidden.hidden = true;
    CVectorSeqs library({hidden, vectorEntry(u"Seen"_s, "GGCC", 0, 5), vectorEntry(u"Other"_s, "TTAA", 2, 6)});
    ASSERT_NE(library.findById(5), nullptr);
    EXPECT_EQ(library.findById(5)->description, u"Seen"_s);
    EXPECT_EQ(library.findById(7), nullptr);
    EXPECT_EQ(library.count(), 2);
    EXPECT_EQ(library.visibleIndices(), (std::vector<size_t>{1, 2}));

    const size_t added = library.add(vectorEntry(u"New"_s, "CCGG", 1, -1));
    EXPECT_GE(library.entries()[added].id, 0);
    EXPECT_TRUE(library.setEnabled(added, false));
    EXPECT_FALSE(library.entries()[added].enabled);
    EXPECT_FALSE(library.replace(99, hidden));
    EXPECT_FALSE(library.remove(99));
    ASSERT_TRUE(library.remove(1));
    EXPECT_EQ(library.findById(5), nullptr);
    EXPECT_EQ(library.entries().size(), 3u); // the hidden entry stays
}

} // namespace

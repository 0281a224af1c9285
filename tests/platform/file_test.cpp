#include "platform/file.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <vector>
#include <gtest/gtest.h>

namespace {
class FileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(FileTest, WritesThenReadsBack)
{
    {
        CFile out(path("a.bin"), CFile::modeCreate | CFile::modeWrite);
        out.Write("hello", 5);
    }
    CFile in(path("a.bin"), CFile::modeRead);
    char buffer[8] = {};
    EXPECT_EQ(in.Read(buffer, 8), 5u);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(in.GetLength(), 5u);
    EXPECT_EQ(in.GetFileName(), QStringLiteral("a.bin"));
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    {
        CFile out(path("b.bin"), CFile::modeCreate | CFile::modeWrite);
        out.Write("0123456789", 10);
    }
    {
        CFile out(path("b.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        out.Write("ab", 2);
    }
    EXPECT_EQ(CFile(path("b.bin"), CFile::modeRead).GetLength(), 10u);
    { CFile out(path("b.bin"), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_EQ(CFile(path("b.bin"), CFile::modeRead).GetLength(), 0u);
}

TEST_F(FileTest, MissingFileRaisesWithPathAndSystemText)
{
    try {
        CFile f(path("missing.bin"), CFile::modeRead);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::fileNotFound);
        EXPECT_EQ(e.path(), path("missing.bin"));
        EXPECT_FALSE(e.systemText().isEmpty());
        EXPECT_TRUE(e.message().contains(path("missing.bin")));
    }
}

TEST_F(FileTest, WriteWithoutCreateNeedsExistingFile)
{
    CFile f;
    CFileException error(CFileException::generic, {}, {});
    EXPECT_FALSE(f.Open(path("none.bin"), CFile::modeWrite, &error));
    EXPECT_EQ(error.cause(), CFileException::fileNotFound);
}

TEST_F(FileTest, CreateInMissingFolderRaises)
{
    try {
        CFile f(path("no/such/folder.bin"), CFile::modeCreate | CFile::modeWrite);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_FALSE(e.systemText().isEmpty());
    }
}

TEST_F(FileTest, WriteToFullDeviceRaisesDiskFull)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    CFile f(QStringLiteral("/dev/full"), CFile::modeWrite | CFile::modeNoTruncate);
    std::vector<char> block(1 << 16, 'x');
    EXPECT_THROW({
        f.Write(block.data(), uint32_t(block.size()));
        f.Flush();
    }, CFileException);
}

TEST_F(FileTest, SeekPastStartRaises)
{
    { CFile out(path("d.bin"), CFile::modeCreate | CFile::modeWrite); }
    CFile in(path("d.bin"), CFile::modeRead);
    EXPECT_THROW(in.Seek(-1, CFile::begin), CFileException);
    EXPECT_EQ(in.Seek(0, CFile::end), 0u);
}
} // namespace

namespace {
TEST(FileErrors, EverySystemErrorGivesItsCauseAndTheSystemsText)
{
    const struct {
        int error;
        CFileException::Cause cause;
    } cases[] = {
        {ENOSPC, CFileException::diskFull},      {EFBIG, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},      {EACCES, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},   {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::fileNotFound}, {EIO, CFileException::generic},
    };
    for (const auto& c : cases) {
        const CFileException e = CFileException::fromErrno(c.error, QStringLiteral("/x"));
        EXPECT_EQ(e.cause(), c.cause) << c.error;
        EXPECT_EQ(e.systemText(), QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_EQ(e.message(), QStringLiteral("An error occurred while accessing \"/x\": %1.").arg(e.systemText()));
    }
    EXPECT_EQ(CFileException::fromErrno(ENOSPC, {}).systemText(), QStringLiteral("No space left on device"));
}

TEST(FileErrors, AFullDeviceSaysSo)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    CFile f(QStringLiteral("/dev/full"), CFile::modeWrite | CFile::modeNoTruncate);
    try {
        f.Write("x", 1);
        FAIL() << "written";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::diskFull);
        EXPECT_EQ(e.systemText(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
}

TEST(FileErrors, AFolderIsNoFileToRead)
{
    QTemporaryDir dir;
    CFile f;
    CFileException error(CFileException::generic, {}, {});
    EXPECT_FALSE(f.Open(dir.path(), CFile::modeRead, &error));
    EXPECT_EQ(error.cause(), CFileException::accessDenied);
    EXPECT_EQ(error.systemText(), QString::fromLocal8Bit(std::strerror(EISDIR)));
}
} // namespace

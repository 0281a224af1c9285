#include "platform/safe_write.h"

#include "platform/file_name.h"

#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

void writeText(CFile& file, const char* text)
{
    file.Write(text, uint32_t(std::strlen(text)));
}

// Sets the umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

class SafeWrite : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }

    QTemporaryDir dir;
};
} // namespace

TEST_F(SafeWrite, ReplacesTheWholeFileAndKeepsItsMode)
{
    const QString target = path("a.txt");
    putBytes(target, "a longer old text");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    replaceFile(target, QByteArray("new"));
    EXPECT_EQ(bytesOf(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entries(), QStringList{"a.txt"});
}

TEST_F(SafeWrite, ANameThatIsNotUtf8IsWrittenUnderItsOwnBytes)
{
    const QByteArray folder = encodeFileName(dir.path());
    const QByteArray name = folder + "/caf\xe9.txt";
    const QString target = decodeFileName(name);
    replaceFile(target, QByteArray("latin-1 name"));
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_size, 12);
    EXPECT_TRUE(appendToFile(target, [](CFile& f) { writeText(f, "!"); }));
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_size, 13);
}

TEST_F(SafeWrite, AChainOfLinksIsFollowedToTheRealFile)
{
    const QString real = path("real.txt");
    putBytes(real, "old");
    ASSERT_TRUE(QFile::link(real, path("middle")));
    ASSERT_EQ(::symlink("middle", QFile::encodeName(path("first")).constData()), 0) << "a relative link";
    replaceFile(path("first"), QByteArray("new"));
    EXPECT_EQ(bytesOf(real), "new");
    EXPECT_TRUE(QFileInfo(path("first")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("middle")).isSymLink());
    EXPECT_EQ(entries(), QStringList({"first", "middle", "real.txt"}));

    // A dangling link at the end of the chain: the file is made where it points.
    ASSERT_TRUE(QFile::link(path("made.txt"), path("dangling")));
    ASSERT_TRUE(QFile::link(path("dangling"), path("to-dangling")));
    replaceFile(path("to-dangling"), QByteArray("made"));
    EXPECT_EQ(bytesOf(path("made.txt")), "made");
    EXPECT_TRUE(QFileInfo(path("dangling")).isSymLink());
}

TEST_F(SafeWrite, ALoopOfLinksIsRefused)
{
    ASSERT_TRUE(QFile::link(path("b"), path("a")));
    ASSERT_TRUE(QFile::link(path("a"), path("b")));
    try {
        replaceFile(path("a"), QByteArray("x"));
        FAIL() << "written";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.path(), path("a"));
        EXPECT_EQ(e.systemText(), QString::fromLocal8Bit(std::strerror(ELOOP)));
    }
}

TEST_F(SafeWrite, TheNewFileIsTheOwnersAloneWhileWrittenAndHasNoNameUntilComplete)
{
    const Umask open(0); // a new file would otherwise be writable by everyone at once
    const QString target = path("new.txt");
    replaceFile(target, [&](CFile& file) {
        struct stat info {};
        ASSERT_EQ(::fstat(file.handle(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_FALSE(QFileInfo::exists(target)) << "the name holds no half-written file";
        writeText(file, "data");
    });
    EXPECT_EQ(bytesOf(target), "data");
    EXPECT_EQ(modeOf(target), 0666u) << "then the usual mode of a new file";

    ReplaceOptions owner;
    owner.mode = 0600;
    replaceFile(path("private.txt"), QByteArray("secret"), owner);
    EXPECT_EQ(modeOf(path("private.txt")), 0600u);
    replaceFile(target, QByteArray("private now"), owner);
    EXPECT_EQ(modeOf(target), 0600u);
}

TEST_F(SafeWrite, NothingInTheFolderCanRedirectTheDataOrTheModeChange)
{
    // Whatever someone does with names in the folder while the file is
    // written, the data and the mode go to the file this program made.
    const QString target = path("target.txt");
    putBytes(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    putBytes(victim, "victim");
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);

    replaceFile(target, [&](CFile& file) {
        writeText(file, "new data");
        for (const QString& name : entries()) {
            if (name == QLatin1String("target.txt"))
                continue;
            QFile::rename(path(name.toLatin1().constData()), elsewhere.filePath(name));
            QFile::link(victim, path(name.toLatin1().constData()));
        }
    });
    EXPECT_EQ(bytesOf(victim), "victim");
    EXPECT_EQ(modeOf(victim), 0600u);
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(bytesOf(target), "new data");
    EXPECT_EQ(modeOf(target), 0644u);
}

TEST_F(SafeWrite, AFailedWriteLeavesTheTargetAndNoLeftovers)
{
    const QString target = path("keep.txt");
    putBytes(target, "keep me");
    const QStringList before = entries();
    EXPECT_THROW(replaceFile(target,
                             [](CFile& file) {
                                 writeText(file, "half");
                                 throw CFileException(CFileException::diskFull, file.GetFilePath(), "full");
                             }),
                 CFileException);
    EXPECT_EQ(bytesOf(target), "keep me");
    EXPECT_EQ(entries(), before);

    {
        const FileSizeLimit fullDisk(100);
        try {
            replaceFile(target, QByteArray(1000, 'x'));
            FAIL() << "written";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.cause(), CFileException::diskFull);
            EXPECT_EQ(e.path(), target) << "named as the caller knows it";
            EXPECT_EQ(e.systemText(), QString::fromLocal8Bit(std::strerror(EFBIG)));
        }
    }
    EXPECT_EQ(bytesOf(target), "keep me");
    EXPECT_EQ(entries(), before);
}

TEST_F(SafeWrite, AWriterKilledHalfWayLeavesNoFileUnderTheName)
{
    const QString target = path("new.txt");
    const pid_t child = fork();
    if (child == 0) {
        // A write past the limit kills the process, as the system does by default.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        replaceFile(target, QByteArray(100000, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed";
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(SafeWrite, AWriteProtectedFileIsRefusedAsItIs)
{
    const QString target = path("read-only.txt");
    putBytes(target, "protected");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    EXPECT_TRUE(isWriteProtected(target));
    try {
        replaceFile(target, QByteArray("x"));
        FAIL() << "written";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::accessDenied);
    }
    EXPECT_THROW(appendToFile(target, [](CFile& file) { writeText(file, "x"); }), CFileException);
    EXPECT_EQ(bytesOf(target), "protected");
    EXPECT_FALSE(isWriteProtected(path("missing.txt")));
    EXPECT_FALSE(isWriteProtected(dir.path()));
}

TEST_F(SafeWrite, ACompleteFileThatCannotTakeTheNameIsKeptWhenAsked)
{
    const QString target = path("in-the-way");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    EXPECT_THROW(replaceFile(target, QByteArray("data")), CFileException);
    EXPECT_EQ(entries(), QStringList{"in-the-way"});

    ReplaceOptions keep;
    keep.keepIfNotReplaced = true;
    const QString kept = replaceFile(target, [](CFile& file) { writeText(file, "data"); }, keep);
    EXPECT_NE(kept, target);
    EXPECT_EQ(QFileInfo(kept).absolutePath(), dir.path());
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QLatin1String("gen")));
    EXPECT_EQ(bytesOf(kept), "data");
}

TEST_F(SafeWrite, DevicesAreWrittenIntoNeverReplaced)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")) || !QFileInfo::exists(QStringLiteral("/dev/null")))
        GTEST_SKIP() << "no /dev/full or /dev/null here";
    replaceFile(QStringLiteral("/dev/null"), QByteArray("nothing"));
    try {
        replaceFile(QStringLiteral("/dev/full"), QByteArray("x"));
        FAIL() << "written";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::diskFull);
        EXPECT_EQ(e.systemText(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
    struct stat info {};
    ASSERT_EQ(::lstat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(::lstat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(SafeWrite, MissingFolderNamesTheTarget)
{
    try {
        replaceFile(path("no/such/file.txt"), QByteArray("x"));
        FAIL() << "written";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::fileNotFound);
        EXPECT_EQ(e.path(), path("no/such/file.txt"));
    }
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(SafeWrite, AppendAddsAtTheEndAndCutsBackOnFailure)
{
    const QString target = path("log.txt");
    EXPECT_FALSE(appendToFile(target, [](CFile& file) { writeText(file, "x"); }));
    EXPECT_FALSE(QFileInfo::exists(target));

    putBytes(target, "one");
    EXPECT_TRUE(appendToFile(target, [](CFile& file) { writeText(file, ",two"); }));
    EXPECT_EQ(bytesOf(target), "one,two");

    EXPECT_THROW(appendToFile(target,
                              [](CFile& file) {
                                  writeText(file, ",half");
                                  throw CFileException(CFileException::diskFull, file.GetFilePath(), "full");
                              }),
                 CFileException);
    EXPECT_EQ(bytesOf(target), "one,two");
    {
        const FileSizeLimit fullDisk(100);
        EXPECT_THROW(appendToFile(target, [](CFile& file) { file.Write(QByteArray(1000, 'x').constData(), 1000); }),
                     CFileException);
    }
    EXPECT_EQ(bytesOf(target), "one,two");
}

TEST_F(SafeWrite, FoldersAreMadeForTheirOwnerOnly)
{
    const Umask open(0);
    EXPECT_TRUE(makeFolders(path("a/b/c")));
    EXPECT_EQ(modeOf(path("a")), 0700u);
    EXPECT_EQ(modeOf(path("a/b/c")), 0700u);
    EXPECT_TRUE(makeFolders(path("a/b")));
    putBytes(path("file"), "x");
    EXPECT_FALSE(makeFolders(path("file/sub")));
}

// Batch outputs on their own: what a killed batch leaves, and which outputs
// count as inputs of the batch.

#include "batch/batch_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(BatchOutput, ABatchKilledWhileWritingANewOutputLeavesNoFileOfThatName)
{
    // Otherwise the next run would skip the half file as an existing output.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.fasta"));
    const pid_t child = fork();
    if (child == 0) {
        // Past the limit the system ends the process in the middle of the write.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        writeBatchOutput(target, QByteArray(100000, 'A'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the batch was not killed";
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(BatchOutput, InputsAreKnownByTheFileNotTheName)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.ab1"));
    const QString b = dir.filePath(QStringLiteral("b.ab1"));
    putBytes(a, "a");
    putBytes(b, "b");
    ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("link.ab1"))));
    ASSERT_EQ(::link(QFile::encodeName(b).constData(), QFile::encodeName(dir.filePath(QStringLiteral("hard.ab1"))).constData()), 0);
    const CBatchInputs inputs({a, b, dir.filePath(QStringLiteral("missing.ab1"))});
    EXPECT_TRUE(inputs.contains(a));
    EXPECT_TRUE(inputs.contains(dir.filePath(QStringLiteral("link.ab1"))));
    EXPECT_TRUE(inputs.contains(dir.filePath(QStringLiteral("hard.ab1"))));
    EXPECT_TRUE(inputs.contains(dir.path() + QStringLiteral("/./b.ab1")));
    EXPECT_FALSE(inputs.contains(dir.filePath(QStringLiteral("missing.ab1"))));
    EXPECT_FALSE(inputs.contains(dir.filePath(QStringLiteral("other.ab1"))));
}

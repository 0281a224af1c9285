// The built program's writes when they cannot be done as asked: a disk
// that fills (a file size limit in the child), outputs that cannot be made
// or replaced, outputs that are the batch's own inputs, and settings that
// cannot be saved. Whatever fails, the files on disk stay whole, the reason
// is shown with the system's text and the status is 1.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Writes past bytes fail in the program with EFBIG, as they would with
// ENOSPC on a full disk. signalAction is what the child does with the
// signal the system sends then (ignoring it, the program's start can take
// nothing for granted).
std::function<void()> smallDisk(rlim_t bytes, void (*signalAction)(int) = SIG_IGN)
{
    return [bytes, signalAction] {
        std::signal(SIGXFSZ, signalAction);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class ProgramWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(folder.isValid());
    }

    ScratchFolder folder;
};
} // namespace

TEST_F(ProgramWrites, AFileSizeLimitIsAWriteErrorNotADeath)
{
    const QString input = folder.copyTrace("3730.ab1", "a.ab1");
    // The system's default for the signal is to end the program.
    const ProgramRun run = runTracora(folder, {"-c1", input}, smallDisk(65536, SIG_DFL));
    EXPECT_EQ(run.exitCode, 1) << "-1: the program died";
    EXPECT_TRUE(run.standardError.contains("a.scf\": File too large")) << run.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.path("a.scf")));
}

TEST_F(ProgramWrites, AConversionThatFillsTheDiskSaysWhy)
{
    const QString input = folder.copyTrace("3730.scf", "c.scf");
    writeFile(folder.path("c.ab1"), "the previous ABIF file");
    const ProgramRun run = runTracora(folder, {"-cw", input}, smallDisk(65536));
    EXPECT_EQ(run.exitCode, 1);
    const QString errors = QString::fromUtf8(run.standardError);
    EXPECT_TRUE(errors.contains("c.ab1\": File too large.")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Unknown error")) << errors.toStdString();
    EXPECT_EQ(readFile(folder.path("c.ab1")), "the previous ABIF file");
}

TEST_F(ProgramWrites, OneFileExportThatFillsTheDiskKeepsTheOldFile)
{
    // One FASTA record of this trace is under 1 KiB, far below what a
    // buffered writer keeps before it first writes.
    const QString input = folder.copyTrace("310.ab1", "a.ab1");
    const QString output = folder.path("all.fasta");
    writeFile(output, "the previous export");
    const ProgramRun run = runTracora(folder, {"-eaw", output, input}, smallDisk(256));
    EXPECT_EQ(run.exitCode, 1);
    const QString errors = QString::fromUtf8(run.standardError);
    EXPECT_TRUE(errors.contains(output + "\": File too large.")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Exported 1 sequence")) << errors.toStdString();
    EXPECT_EQ(readFile(output), "the previous export");
    for (const QString& name : filesIn(folder.root()))
        EXPECT_TRUE(name == "a.ab1" || name == "all.fasta" || name == "config" || name == "data") << name.toStdString();
}

TEST_F(ProgramWrites, OneFileExportThatCannotBeMadeFails)
{
    const QString input = folder.copyTrace("310.ab1", "a.ab1");
    ASSERT_TRUE(QDir().mkdir(folder.path("folder")));
    const QString readOnly = folder.path("read-only.fasta");
    writeFile(readOnly, "keep");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QStringList outputs = {folder.path("missing/all.fasta"), folder.path("folder"), readOnly};
    if (geteuid() != 0) {
        // Root writes through folder permissions.
        ASSERT_TRUE(QDir().mkdir(folder.path("closed")));
        QFile::setPermissions(folder.path("closed"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        outputs << folder.path("closed/all.fasta");
    }
    for (const QString& output : outputs) {
        SCOPED_TRACE(output.toStdString());
        const ProgramRun run = runTracora(folder, {"-eaw", output, input});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.standardError.contains(output.toUtf8() + "\": ")) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains("Exported 0 sequences")) << run.standardError.toStdString();
    }
    EXPECT_EQ(readFile(readOnly), "keep");
    EXPECT_TRUE(QFileInfo(folder.path("folder")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.path("missing")));
}

TEST_F(ProgramWrites, AnExportNeverReplacesOneOfItsInputs)
{
    const QString x = folder.copyTrace("310.ab1", "x.ab1");
    const QString y = folder.copyTrace("3730.ab1", "y.txt");
    const QString z = folder.copyTrace("3100.ab1", "z.ab1");
    const QByteArray xBytes = readFile(x);
    const QByteArray yBytes = readFile(y);
    const QByteArray zBytes = readFile(z);
    const QList<std::pair<QStringList, QString>> runs = {
        {{"-e1w", ".ab1", x}, x}, {{"-ea1w", z, z}, z}, {{"-dw", y}, y},
        // Another input of the run counts too, whatever the name it goes by.
        {{"-dw", x, "./y.txt"}, folder.path("y.txt")},
    };
    for (const auto& [arguments, output] : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramRun run = runTracora(folder, arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.standardError.contains("is one of the files being read")) << run.standardError.toStdString();
    }
    EXPECT_EQ(readFile(x), xBytes);
    EXPECT_EQ(readFile(y), yBytes);
    EXPECT_EQ(readFile(z), zBytes);

    // Converting a file in place reads it whole first: still allowed.
    const QString scf = folder.copyTrace("310_v3.scf", "v.scf");
    const ProgramRun run = runTracora(folder, {"-c9w", scf});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("Converted 1 sequence"));
}

TEST_F(ProgramWrites, SettingsThatCannotBeSavedStayAsTheyWereAndFailTheBatch)
{
    const QString input = folder.copyTrace("310.ab1", "a.ab1");
    ProgramRun run = runTracora(folder, {"-e", ".fasta", input});
    ASSERT_EQ(run.exitCode, 0);
    const QByteArray settings = readFile(folder.settingsFile());
    ASSERT_GT(settings.size(), 1000);

    // The bases alone fit; the settings, changed by the digit, do not.
    run = runTracora(folder, {"-e0", ".seq", input}, smallDisk(1000));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QFileInfo::exists(folder.path("a.seq")));
    EXPECT_TRUE(run.standardError.contains(folder.settingsFile().toUtf8())) << run.standardError.toStdString();
    EXPECT_EQ(readFile(folder.settingsFile()), settings);
    EXPECT_EQ(QDir(QFileInfo(folder.settingsFile()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Tracora.conf"}));
}

TEST_F(ProgramWrites, NewSettingsAndTheirFolderAreTheOwnersAlone)
{
    const QString input = folder.copyTrace("310.ab1", "a.ab1");
    ASSERT_EQ(runTracora(folder, {"-e", ".fasta", input}).exitCode, 0);
    const QFileInfo file(folder.settingsFile());
    const QFileDevice::Permissions everyone(0x7077); // owner, group and others
    EXPECT_EQ(file.permissions() & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(file.path()).permissions() & everyone,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The Export command once a file has been chosen: names, trims, append mode
// and what a failed write leaves on disk.

#include "export_fixture.h"
#include "support/file_size_limit.h"

#include "export/export_paths.h"
#include "export/sequence_export.h"
#include "platform/ui_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
TEST(ExportPaths, TraceExtensionsAreRemovedFromProposedNames)
{
    EXPECT_EQ(proposedSequenceExportName(QStringLiteral("/d/run.ab1")), QStringLiteral("/d/run"));
    EXPECT_EQ(proposedSequenceExportName(QStringLiteral("/d/run.ABI")), QStringLiteral("/d/run"));
    EXPECT_EQ(proposedSequenceExportName(QStringLiteral("/d/run.Scf")), QStringLiteral("/d/run"));
    EXPECT_EQ(proposedSequenceExportName(QStringLiteral("/d/run.ztr")), QStringLiteral("/d/run"));
    EXPECT_EQ(proposedSequenceExportName(QStringLiteral("/d/run.seq")), QStringLiteral("/d/run.seq"));
    EXPECT_EQ(proposedSequenceExportName(QStringLiteral("/d.ab1/run")), QStringLiteral("/d.ab1/run"));
    EXPECT_EQ(proposedTraceDataName(QStringLiteral("/d/file.ab1")), QStringLiteral("/d/file.txt"));
    EXPECT_EQ(proposedTraceDataName(QStringLiteral("/d/file.TXT")), QStringLiteral("/d/file.TXT"));
    EXPECT_EQ(proposedTraceDataName(QStringLiteral("/d/file.txt.scf")), QStringLiteral("/d/file.txt"));
    EXPECT_EQ(proposedTraceDataName(QStringLiteral("/d/file.fsa")), QStringLiteral("/d/file.fsa.txt"));
}

TEST(ExportPaths, FormatExtensionReplacesItselfOrIsAppended)
{
    const QString fasta = QStringLiteral(".fasta");
    EXPECT_EQ(withExportExtension(QStringLiteral("/d/a.txt"), fasta), QStringLiteral("/d/a.txt.fasta"));
    EXPECT_EQ(withExportExtension(QStringLiteral("/d/a.FASTA"), fasta), QStringLiteral("/d/a.fasta"));
    EXPECT_EQ(withExportExtension(QStringLiteral("/d/a.fasta"), fasta), QStringLiteral("/d/a.fasta"));
    EXPECT_EQ(withExportExtension(QStringLiteral("/d/a"), fasta), QStringLiteral("/d/a.fasta"));
    EXPECT_EQ(withExportExtension(QStringLiteral("/d.fasta/a"), fasta), QStringLiteral("/d.fasta/a.fasta"));

    SequenceExportSettings settings;
    settings.format = ExportFormat::genBank;
    EXPECT_EQ(exportExtension(settings), QStringLiteral(".gb"));
    settings.extension = QStringLiteral("gbk");
    EXPECT_EQ(exportExtension(settings), QStringLiteral(".gbk"));
}

TEST(SequenceExport, OnlyTheBasesBetweenTheTrimsAreWritten)
{
    TraceRecord r = fixtureRecord(); // peaks at 10, 20, ... 250
    struct Case {
        int32_t left, right, first, count;
    } cases[] = {
        {-1, -1, 0, 25},  {35, -1, 3, 22},  {-1, 105, 0, 10}, {35, 105, 3, 7},
        {30, 30, 3, 0},   {200, 100, 20, 0}, {0, 9999, 0, 25}, {5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ".." << c.right);
        r.leftTrim = c.left;
        r.rightTrim = c.right;
        const BaseRange range = basesBetweenTrims(r);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.count, c.count);
    }

    QTemporaryDir dir;
    r.leftTrim = 35;
    r.rightTrim = 105;
    SequenceExportSettings settings;
    settings.format = ExportFormat::line;
    const SequenceExportResult result = exportSequence(r, dir.filePath(QStringLiteral("trimmed")), settings);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.path, dir.filePath(QStringLiteral("trimmed.seq")));
    EXPECT_EQ(readAll(result.path), QByteArray("TACGTNN"));
}

TEST(SequenceExport, ReplacesAnExistingFileAndReturnsTheLayoutToStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    writeAll(path, QByteArray(5000, 'x'));
    SequenceExportSettings settings;
    settings.format = ExportFormat::formatted;
    settings.layout = {5000, 3, false};
    const SequenceExportResult result = exportSequence(fixtureRecord(), path, settings);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(result.layout, (ExportLayout{4083, 1, false}));
    EXPECT_EQ(readAll(path), QByteArray("ACGTACGTNNacgtRYKMACGTUAC\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST(SequenceExport, AppendingToAMissingFileCreatesIt)
{
    QTemporaryDir dir;
    SequenceExportSettings settings;
    settings.format = ExportFormat::fasta;
    settings.append = true;
    const SequenceExportResult result = exportSequence(fixtureRecord(), dir.filePath(QStringLiteral("new")), settings);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(readAll(result.path), QByteArray(">my_sample_12\r\nACGTACGTNNacgtRYKMACGTUAC\r\n"));
}

TEST(SequenceExport, AppendingPutsCrLfAndTheSequenceAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.fastq"));
    writeAll(path, "@old\r\nA\r\n+old\r\nI\r\n");
    SequenceExportSettings settings;
    settings.format = ExportFormat::fastq;
    settings.append = true;
    TraceRecord r = fixtureRecord();
    r.rightTrim = 25; // the first two bases
    EXPECT_TRUE(exportSequence(r, path, settings).written);
    EXPECT_EQ(readAll(path), QByteArray("@old\r\nA\r\n+old\r\nI\r\n\r\n@my_sample_12\r\nAC\r\n+my_sample_12\r\n!&\r\n"));
}

// A GCG RSF file has one header at its start: appending a record to one
// leaves the header out, appending to anything else still writes it.
TEST(SequenceExport, AppendedGcgRsfRecordsShareTheFileHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.rsf"));
    SequenceExportSettings settings;
    settings.format = ExportFormat::gcgRsf;
    settings.append = true;
    TraceRecord r = fixtureRecord();
    ASSERT_TRUE(exportSequence(r, path, settings).written);
    ASSERT_TRUE(exportSequence(r, path, settings).written);
    const QByteArray text = readAll(path);
    EXPECT_EQ(text.count("!!RICH_SEQUENCE 1.0\r\n"), 1);
    EXPECT_TRUE(text.startsWith("!!RICH_SEQUENCE 1.0\r\n..\r\n{\r\n"));
    EXPECT_TRUE(text.contains("}\r\n\r\n{\r\nname  my_sample_12")) << text.toStdString();
    EXPECT_EQ(text.count("checksum  4163\r\n"), 2);

    const QString other = dir.filePath(QStringLiteral("notes.rsf"));
    writeAll(other, "notes\r\n");
    ASSERT_TRUE(exportSequence(r, other, settings).written);
    EXPECT_TRUE(readAll(other).startsWith("notes\r\n\r\n!!RICH_SEQUENCE 1.0\r\n..\r\n{\r\n"));
}

TEST(SequenceExport, ACreateFailureIsShownAndWritesNothing)
{
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/out"));
    for (bool append : {false, true}) {
        SequenceExportSettings settings;
        settings.append = append;
        const SequenceExportResult result = exportSequence(fixtureRecord(), path, settings);
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(QFile::exists(result.path));
    }
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.contains(path + QStringLiteral(".fasta"))) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::warning);
}

TEST(SequenceExport, AFailedWriteLeavesTheOldFile)
{
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seq.fasta"));
    const QByteArray old = "old contents\r\n";
    CBaseCalls many;
    many.resize(20000);
    std::fill(many.bases.begin(), many.bases.end(), uint8_t('A'));
    TraceRecord r = fixtureRecord();
    r.edited = many;
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "replace");
        writeAll(path, old);
        SequenceExportSettings settings;
        settings.append = append;
        {
            FileSizeLimit limit(4096); // the export needs more than 20000 bytes
            EXPECT_FALSE(exportSequence(r, path, settings).written);
        }
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    }
    EXPECT_EQ(ui.messages.size(), 2u);
}
} // namespace

// The built program run as a user would run it, on copies of the shared
// traces in a scratch folder that also holds its settings: conversion,
// sequence export and trace data export from the command line.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include "formats/trace_loader.h"
#include "formats/trace_record.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {
// The channel is found by its base letter, not its index, so two files that order their channels
// differently still compare; null means no channel has that letter.
const std::vector<int32_t>* samplesFor(const CTraces& traces, uint8_t letter)
{
    for (int32_t c = 0; c < traces.channelCount; ++c)
        if (traces.channels[size_t(c)].base == letter)
            return &traces.channels[size_t(c)].samples;
    return nullptr;
}

// The converted file holds what the original does: calls, name and signal.
void expectSameTrace(const QString& original, const QString& converted)
{
    SCOPED_TRACE(converted.toStdString());
    TraceRecord a;
    TraceRecord b;
    loadTrace(original, a);
    // A throw while reading the converted file fails the test here instead of ending the whole
    // test run.
    ASSERT_NO_THROW(loadTrace(converted, b));
    EXPECT_EQ(a.edited.bases, b.edited.bases);
    EXPECT_EQ(a.edited.positions, b.edited.positions);
    // SCF keeps a quality only for A, C, G and T.
    ASSERT_EQ(a.edited.quality.size(), b.edited.quality.size());
    for (size_t i = 0; i < a.edited.quality.size(); ++i) {
        // When b.saveType is 1 every quality must match; otherwise only A, C, G and T, in either
        // case, keep theirs. For example, an N with quality 15 reads back as 0.
        const bool kept = b.saveType == 1 || QByteArray("ACGTacgt").contains(char(a.edited.bases[i]));
        ASSERT_EQ(b.edited.quality[i], kept ? a.edited.quality[i] : 0) << "quality " << i;
    }
    EXPECT_EQ(a.sampleName, b.sampleName);
    EXPECT_EQ(a.traces.pointCount, b.traces.pointCount);
    for (uint8_t letter : {'A', 'C', 'G', 'T'}) {
        const auto* from = samplesFor(a.traces, letter);
        const auto* to = samplesFor(b.traces, letter);
        // Stops before dereferencing a null pointer when either file lacks the channel.
        ASSERT_TRUE(from && to) << char(letter);
        EXPECT_EQ(*from, *to) << char(letter);
    }
}

QStringList filesIn(const QString& folder)
{
    // Hidden entries are listed so that dot-files left behind are seen; sorting by name lets two
    // listings compare equal.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QVariant storedSetting(const ScratchFolder& folder, const char* name)
{
    // The key is read from the same Settings group of the scratch folder's INI file that the
    // program writes.
    QSettings stored(folder.settingsFile(), QSettings::IniFormat);
    return stored.value(QStringLiteral("Settings/") + QLatin1String(name));
}

// FASTQ of the calls the independent reader found: name, bases, qualities.
QByteArray expectedFastq(const QString& trace, const QString& name)
{
    const QJsonObject edited = expectedFor(trace).value(QLatin1String("edited")).toObject();
    const QByteArray bases = edited.value(QLatin1String("bases")).toString().toLatin1();
    QByteArray quality;
    for (const QJsonValue q : edited.value(QLatin1String("quality")).toArray())
        quality += char(std::min(q.toInt(), 93) + 33);
    // Spaces in the name become underscores, so "my sample" gives "my_sample" on both the @ line
    // and the + line.
    const QByteArray id = name.toUtf8().replace(' ', '_');
    // Each of the four lines ends in CR LF, and the + line repeats the id.
    return "@" + id + "\r\n" + bases + "\r\n+" + id + "\r\n" + quality + "\r\n";
}

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(folder.isValid());
    }

    ScratchFolder folder;
};
} // namespace

TEST_F(Program, ConvertsToScfAndToAbifThatReadBackAsTheOriginals)
{
    const QStringList toScf = {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "no_smpl1.ab1", "3730_ztr3.ztr"};
    QStringList paths;
    for (const QString& name : toScf)
        paths << folder.copyTrace(name);
    // The slash form of an option is accepted as well as the dash form; -c1 writes an .scf beside
    // each input, and w allows replacing existing outputs.
    ProgramRun run = runTracora(folder, QStringList{"/c1w"} + paths);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // The summary on standard error counts all six inputs, including the ZTR one.
    EXPECT_TRUE(run.standardError.contains("Converted 6 sequences"));
    for (const QString& name : toScf)
        expectSameTrace(sharedTracePath(name), folder.path(QFileInfo(name).completeBaseName() + ".scf"));

    // A second scratch folder gives this run its own files and its own settings.
    ScratchFolder other;
    const QStringList toAbif = {"310_v3.scf", "310_v2.scf", "3730_ztr2.ztr"};
    paths.clear();
    for (const QString& name : toAbif)
        paths << other.copyTrace(name);
    run = runTracora(other, QStringList{"-c"} + paths);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    for (const QString& name : toAbif)
        expectSameTrace(sharedTracePath(name), other.path(QFileInfo(name).completeBaseName() + ".ab1"));
}

TEST_F(Program, ExportDigitChoosesFastqAndTheSettingKeepsIt)
{
    const QStringList paths = {folder.copyTrace("310.ab1", "a.ab1"), folder.copyTrace("3730_ztr1.ztr", "b.ztr")};
    // The digit 2 picks FASTQ although the extension given is .fasta; the file's contents, not its
    // name, decide what is checked.
    const ProgramRun run = runTracora(folder, QStringList{"/e2", ".fasta"} + paths);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(readFile(folder.path("a.fasta")), expectedFastq("310.ab1", "D11F"));
    // The ZTR file was made from 3730.ab1, so its expected name comes from that file's expected
    // data.
    const QString ztrName = expectedFor("3730.ab1").value(QLatin1String("sampleName")).toString();
    EXPECT_EQ(readFile(folder.path("b.fasta")), expectedFastq("3730_ztr1.ztr", ztrName))
        << "io_lib kept the ABIF sample name in the ZTR file";
    // The digit is stored as Export Format 3, so a later run without a digit keeps FASTQ.
    EXPECT_EQ(storedSetting(folder, "Export Format").toInt(), 3);
    // A batch has no screen to size a first window by and does not make the
    // file associations of a first run: both are left for the window.
    EXPECT_FALSE(storedSetting(folder, "winsizeX").isValid());
    EXPECT_EQ(storedSetting(folder, "Setup3").toInt(), 1);
}

TEST_F(Program, AppendModeWritesEveryRecordToOneFile)
{
    const QStringList paths = {folder.copyTrace("3100.ab1"), folder.copyTrace("310.ab1"),
                               folder.copyTrace("3730.scf")};
    const QString output = folder.path("all.txt");
    ProgramRun run = runTracora(folder, QStringList{"-ea", output} + paths);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QByteArray text = readFile(output);
    // Splitting on '>' leaves an empty piece before the first record, so three records give four
    // pieces.
    const QList<QByteArray> records = text.split('>');
    ASSERT_EQ(records.size(), 4) << "three FASTA records, the default format";
    // The records come in the order the inputs were given.
    EXPECT_TRUE(records[1].startsWith("16S_S2_1387R\r\n"));
    EXPECT_TRUE(records[2].startsWith("D11F\r\n"));
    EXPECT_TRUE(records[3].startsWith("226032_C-ME-18_pCAGseqF\r\n"));
    EXPECT_TRUE(run.standardError.contains("Exported 3 sequences"));

    // The file exists now: without w nothing is done, with w it is replaced.
    run = runTracora(folder, QStringList{"-ea", output, paths[0]});
    // Without w an existing output stops the run with status 1 and leaves the file unchanged.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readFile(output), text);
    run = runTracora(folder, QStringList{"-eaw", output, paths[0]});
    EXPECT_EQ(run.exitCode, 0);
    // records[0] is empty, so this is exactly ">" plus the first record: with w the file holds
    // only the new run's one record.
    EXPECT_EQ(readFile(output), records[0] + ">" + records[1]);
}

TEST_F(Program, ExtensionWithoutDotDoesNothing)
{
    const QString input = folder.copyTrace("310.ab1", "a.ab1");
    const QStringList before = filesIn(folder.root());
    // An extension without a leading dot is a usage error, status 2; no output is made and no
    // settings file is created.
    const ProgramRun run = runTracora(folder, {"/e", "x.txt", input});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(filesIn(folder.root()), before);
    EXPECT_FALSE(QFileInfo::exists(folder.settingsFile()));
}

TEST_F(Program, ExistingOutputsAreSkippedUnlessOverwriteIsAsked)
{
    const QString input = folder.copyTrace("310.ab1", "a.ab1");
    for (const char* name : {"a.scf", "a.fasta", "a.txt"})
        writeFile(folder.path(name), "old");
    const QList<QStringList> skipping = {{"-c1", input}, {"-e", ".fasta", input}, {"/d", input}};
    for (const QStringList& arguments : skipping) {
        const ProgramRun run = runTracora(folder, arguments);
        // An output that is skipped because it already exists still counts as success, status 0.
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString();
    }
    for (const char* name : {"a.scf", "a.fasta", "a.txt"})
        EXPECT_EQ(readFile(folder.path(name)), "old") << name;

    const QList<QStringList> overwriting = {{"-c1w", input}, {"-ew", ".fasta", input}, {"/dw", input}};
    for (const QStringList& arguments : overwriting)
        EXPECT_EQ(runTracora(folder, arguments).exitCode, 0) << arguments.join(' ').toStdString();
    expectSameTrace(input, folder.path("a.scf"));
    EXPECT_TRUE(readFile(folder.path("a.fasta")).startsWith(">D11F\r\n"));
    // Without t the trace data header is space-padded columns of the channel letters.
    EXPECT_TRUE(readFile(folder.path("a.txt")).startsWith("     G      A      T      C\r\n"));
}

TEST_F(Program, TraceDataExportWithTabs)
{
    const QString input = folder.copyTrace("3730.ab1");
    const ProgramRun run = runTracora(folder, {"-dt", input});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    TraceRecord record;
    loadTrace(input, record);
    const QList<QByteArray> lines = readFile(folder.path("3730.txt")).split('\n');
    // The file ends in a newline, so splitting on '\n' gives the header, one piece for each point,
    // and an empty last piece.
    ASSERT_EQ(lines.size(), record.traces.pointCount + 2) << "header, one line a point, nothing after the last";
    QByteArray header;
    for (int32_t c = 0; c < record.traces.channelCount; ++c)
        header += QByteArray(1, char(record.traces.channels[size_t(c)].base)) + (c < 3 ? "\t" : "\r");
    EXPECT_EQ(lines[0], header);
    // The middle point is checked; point i sits at lines[i + 1], after the header.
    const int32_t i = record.traces.pointCount / 2;
    QByteArray row;
    for (int32_t c = 0; c < record.traces.channelCount; ++c)
        row += QByteArray::number(record.traces.channels[size_t(c)].samples[size_t(i)]) + (c < 3 ? "\t" : "\r");
    EXPECT_EQ(lines[i + 1], row);
    EXPECT_TRUE(lines.back().isEmpty());
}

TEST_F(Program, BadInputsAreReportedAndTheBatchGoesOn)
{
    const QString truncated = folder.path("cut.ab1");
    // The first 20000 bytes of a real ABIF file make a truncated input.
    writeFile(truncated, readFile(sharedTracePath("3730.ab1")).left(20000));
    // gone.ztr is never created, so it is a missing input among the others.
    const QStringList paths = {folder.copyTrace("fake.ab1"), truncated, folder.path("gone.ztr"),
                               folder.copyTrace("3100.ab1")};
    const ProgramRun run = runTracora(folder, QStringList{"-c1"} + paths);
    EXPECT_EQ(run.exitCode, 1);
    const QString errors = QString::fromUtf8(run.standardError);
    EXPECT_TRUE(errors.contains("fake.ab1\" is not a recognised file type or the data is corrupted.")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("cut.ab1"));
    EXPECT_TRUE(errors.contains("gone.ztr"));
    // The trailing newline pins the singular form for a single conversion and checks that the
    // count ends its line.
    EXPECT_TRUE(errors.contains("Converted 1 sequence\n"));
    EXPECT_TRUE(QFileInfo::exists(folder.path("3100.scf")));
    // A refused input leaves no output behind.
    EXPECT_FALSE(QFileInfo::exists(folder.path("cut.scf")));
}

TEST_F(Program, AFailedWriteLeavesTheOldOutputAndNoLeftovers)
{
    // Writes past 64 KiB fail in the program, as on a full disk.
    const auto smallDisk = [] {
        // Ignoring SIGXFSZ turns a write past the limit into a write error instead of a signal
        // that ends the program.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are both 64 KiB, so raising the limit again is refused.
        const rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const QStringList inputs = {folder.copyTrace("3730.ab1", "a.ab1"), folder.copyTrace("3100.ab1", "b.ab1")};
    writeFile(folder.path("a.scf"), "the previous conversion");
    // At this limit both conversions fail, as the two filename checks on standard error show.
    ProgramRun run = runTracora(folder, QStringList{"-c1w"} + inputs, smallDisk);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("a.scf")) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains("b.scf")) << run.standardError.toStdString();
    EXPECT_EQ(readFile(folder.path("a.scf")), "the previous conversion");
    EXPECT_FALSE(QFileInfo::exists(folder.path("b.scf"))) << "no half-written new file either";

    // The ABIF writer opens its file by name: the same holds for it.
    const QString scf = folder.copyTrace("3730.scf", "c.scf");
    writeFile(folder.path("c.ab1"), "the previous ABIF file");
    run = runTracora(folder, {"-cw", scf}, smallDisk);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readFile(folder.path("c.ab1")), "the previous ABIF file");
    // No hidden file with the .tracora- prefix may be left in the folder after the failed writes.
    for (const QString& name : filesIn(folder.root()))
        EXPECT_FALSE(name.startsWith(".tracora-")) << name.toStdString();
}

TEST_F(Program, UsageErrorsAndHelp)
{
    // Each of these is a usage error with status 2: a conversion with no files, an export with no
    // files, and an unknown option.
    EXPECT_EQ(runTracora(folder, {"-c"}).exitCode, 2);
    EXPECT_EQ(runTracora(folder, {"-e", ".fasta"}).exitCode, 2);
    EXPECT_EQ(runTracora(folder, {"--no-such-option"}).exitCode, 2);
    const ProgramRun help = runTracora(folder, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Each option form must appear in the help text, which goes to standard output.
    for (const char* item : {"-c[", "-e[", "-ea[", "-d[", "-bN", "-fN", "-fA", "-r0", "-lXxY", "-lX,Y", "-wWxH",
                             "-p FILE", "-pt FILE", "-uninstall", "-report FILE", "--dump", "--render", "--print", "--version"})
        EXPECT_TRUE(help.standardOutput.contains(item)) << item;
}

// A refused file's line carries the check that refused it beside the
// user's message; a raw-data file is dumped, its notice going to the user.
TEST_F(Program, DumpSaysWhyAFileWasRefused)
{
    const QString damaged = folder.copyTrace(QStringLiteral("3730.ab1"), QStringLiteral("damaged.ab1"));
    QByteArray bytes = readFile(damaged);
    // The ABIF header's directory offset is the 4 big-endian bytes starting at byte 26; the dump
    // later names that check and offset 26 as its reason.
    bytes.replace(26, 4, QByteArray("\0\0\0\x0c", 4)); // directory offset 12
    writeFile(damaged, bytes);
    const QString fsa = folder.copyTrace(QStringLiteral("test.fsa"));
    // fake.ab1 is read straight from the shared folder, since dump only reads it.
    const ProgramRun run =
        runTracora(folder, {"--dump", sharedTracePath(QStringLiteral("fake.ab1")), damaged, fsa});
    EXPECT_EQ(run.exitCode, 1);
    // Dump writes one JSON object per input, one per line on standard output, in the order the
    // inputs were given.
    const QList<QByteArray> lines = run.standardOutput.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject fake = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_TRUE(fake.value(QLatin1String("error")).toString().contains(QLatin1String("is not a recognised")));
    EXPECT_EQ(fake.value(QLatin1String("reason")).toString(), QStringLiteral("detect.unrecognised"));
    const QJsonObject bad = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(bad.value(QLatin1String("error")).toString(),
              QStringLiteral("\"damaged.ab1\" is not a recognised file type or the data is corrupted."));
    EXPECT_EQ(bad.value(QLatin1String("reason")).toString(), QStringLiteral("abif.directoryOffset at 26"));
    const QJsonObject raw = QJsonDocument::fromJson(lines[2]).object();
    // The raw-data file loads: it has a format and no reason, and its notice goes to standard
    // error; the status is 1 because of the two refused files.
    EXPECT_FALSE(raw.contains(QLatin1String("reason")));
    EXPECT_EQ(raw.value(QLatin1String("format")).toString(), QStringLiteral("abif"));
    EXPECT_TRUE(run.standardError.contains("contains no processed chromatogram data"));
}

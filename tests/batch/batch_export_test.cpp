// Batch export in the program itself: which bases of a read are written,
// one-file mode, the overwrite answers and the closing message.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include "analysis/vector_library.h"
#include "batch/batch_export.h"
#include "formats/letters.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QDir>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {
// The same seed always yields the same letters, so every run checks one fixed read; each place
// gets A, C, G or T from the generator's value modulo 4.
std::string randomBases(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bases(count, 'A');
    for (char& base : bases)
        base = "ACGT"[generator() % 4];
    return bases;
}

// Builds the strand as it would be stored after reversal: the letters are read backwards and each
// is swapped for its complement through complementBase.
std::string reverseComplemented(const std::string& text)
{
    std::string out(text.rbegin(), text.rend());
    for (char& c : out)
        c = char(complementBase(uint8_t(c)));
    return out;
}

// Makes a read from letters alone. Peak positions run 5, 15, 25 and so on (10 * i + 5). A base
// past the end of quality gets quality 0, and so does every base when no quality is given. Trims
// and the reversed flag keep whatever ExportedRead starts with, so callers set them.
ExportedRead readOf(const std::string& letters, const std::vector<uint8_t>& quality = {})
{
    ExportedRead read;
    // The calls are sized to the letter count before the indexed writes below.
    read.calls.resize(int32_t(letters.size()));
    for (size_t i = 0; i < letters.size(); ++i) {
        read.calls.bases[i] = uint8_t(letters[i]);
        read.calls.positions[i] = int32_t(10 * i + 5);
        read.calls.quality[i] = i < quality.size() ? quality[i] : 0;
    }
    return read;
}

// Turns the stored bases back into text, so a test can see whether exportedBases changed the
// calls.
std::string lettersOf(const CBaseCalls& calls)
{
    return std::string(calls.bases.begin(), calls.bases.end());
}

// One row of the range table. Left and right of -1 mean the file set no trim, and a right trim of
// 0 counts as none too. Expected holds first and end, where end - first is the number of bases
// kept: fixed(20, 50) gives {20, 70}.
struct RangeCase {
    const char* what;
    int32_t left, right; // the file's trims
    bool reversed;
    BatchTrimSettings trims;
    ExportedBases expected;
};

// Turns on fixed trims: trim5 bases are cut from the 5' end, then length bases are kept. A length
// of 0 leaves the end alone, as the reversed row shows.
BatchTrimSettings fixed(int32_t trim5, int32_t length)
{
    BatchTrimSettings t;
    t.fixedTrims = true;
    t.trim5 = trim5;
    t.length = length;
    return t;
}

// Turns on quality trimming with a window of that many bases and a minimum quality.
BatchTrimSettings quality(uint32_t window, uint32_t minimum)
{
    BatchTrimSettings t;
    t.trimQuality = true;
    t.quality = {window, minimum};
    return t;
}
} // namespace

TEST(BatchExportRange, FileTrimsThenQualityThenFixedTrims)
{
    const CVectorSeqs noLibrary;
    // Traced rows: with left 5 from the file, fixed(20, 50) keeps 5 and counts the 50 from there,
    // giving 55. A length of 500 stops at the read's 100 bases. The reversed row ends at 100 - 20
    // = 80. Once quality trimming has set both ends, the fixed trims of the last row change
    // nothing.
    const RangeCase cases[] = {
        {"nothing", -1, -1, false, {}, {0, 100}},
        {"file trims", 10, 90, false, {}, {10, 90}},
        {"right trim 0 is none", -1, 0, false, {}, {0, 100}},
        {"fixed trims", -1, -1, false, fixed(20, 50), {20, 70}},
        {"fixed length past the end", -1, -1, false, fixed(20, 500), {20, 100}},
        {"fixed trims only where the file set none", 5, -1, false, fixed(20, 50), {5, 55}},
        {"fixed trim 5 off with 0", -1, -1, false, fixed(0, 30), {0, 30}},
        // Stored reversed: the file's left trim is the read's 3' end, and the
        // fixed 5' trim cuts the stored end.
        {"reversed", 10, -1, true, fixed(20, 0), {10, 80}},
        {"quality ends", -1, -1, false, quality(5, 15), {12, 92}},
        {"quality keeps the file's left trim", 5, -1, false, quality(5, 15), {5, 92}},
        {"quality before fixed", -1, -1, false, [] { auto t = quality(5, 15); t.fixedTrims = true; t.trim5 = 30; t.length = 10; return t; }(), {12, 92}},
    };
    // 12 poor bases, 80 good ones, 8 poor: the windows of 5 settle on 12 and 92.
    std::vector<uint8_t> q(100, 30);
    std::fill(q.begin(), q.begin() + 12, 2);
    std::fill(q.end() - 8, q.end(), 2);
    const std::string letters = randomBases(100, 7);
    for (const RangeCase& c : cases) {
        // Only the quality rows get the poor and good profile; every other row carries quality 0
        // throughout.
        ExportedRead read = readOf(letters, c.trims.trimQuality ? q : std::vector<uint8_t>{});
        read.leftTrim = c.left;
        read.rightTrim = c.right;
        read.reversed = c.reversed;
        // An empty vector library keeps vector removal out of every row.
        const ExportedBases got = exportedBases(read, c.trims, noLibrary);
        EXPECT_EQ(got.first, c.expected.first) << c.what;
        EXPECT_EQ(got.end, c.expected.end) << c.what;
        // Every row, reversed or not, must leave the bases in stored order, and the range is given
        // in that order too.
        EXPECT_EQ(lettersOf(read.calls), letters) << c.what << ": the calls are left as stored";
    }
}

TEST(BatchExportRange, VectorRemovedFromTheSequencingEndOfAReversedRead)
{
    // A read of 25 vector bases, a 150-base insert and 20 vector bases, each part from its own
    // seed.
    const std::string vector5 = randomBases(25, 1);
    const std::string vector3 = randomBases(20, 2);
    const std::string insert = randomBases(150, 3);
    CVectorSeqs library;
    VectorEntry five;
    five.description = QStringLiteral("5' vector");
    five.sequence = QByteArray::fromStdString(vector5);
    five.location = kVectorAt5Prime;
    library.add(five);
    // The 3' entry starts as a copy of the 5' one, so only description, sequence, location and id
    // differ.
    VectorEntry three = five;
    three.description = QStringLiteral("3' vector");
    three.sequence = QByteArray::fromStdString(vector3);
    three.location = kVectorAt3Prime;
    three.id = -1;
    library.add(three);
    BatchTrimSettings trims;
    // Only vector removal is on, so the range comes from the library alone.
    trims.removeVector = true;

    const std::string read = vector5 + insert + vector3;
    ExportedRead forward = readOf(read);
    // Forward, the 5' vector fills the first 25 bases and the insert ends at 25 + 150 = 175.
    ExportedBases got = exportedBases(forward, trims, library);
    EXPECT_EQ(got.first, 25);
    EXPECT_EQ(got.end, 175);

    // Stored reverse-complemented: the 5' vector sits at the stored end.
    ExportedRead stored = readOf(reverseComplemented(read));
    stored.reversed = true;
    // Reverse-complemented, the 3' vector's 20 bases lead the stored read, so the insert runs from
    // 20 to 20 + 150 = 170.
    got = exportedBases(stored, trims, library);
    EXPECT_EQ(got.first, 20);
    EXPECT_EQ(got.end, 170);
    // The kept stretch is the insert in its stored, reverse-complemented form.
    EXPECT_EQ(lettersOf(stored.calls).substr(20, 150), reverseComplemented(insert));
}

// A missing file is written without a question, so the three queued answers go to the next three
// questions. No skips, Yes overwrites, and Yes To All overwrites and turns the state to always,
// after which nothing more is asked.
TEST(OverwriteConfirmation, AnswersAndTheStateTheyLeave)
{
    ScratchFolder folder;
    const QString existing = folder.path(QStringLiteral("there.txt"));
    const QString missing = folder.path(QStringLiteral("missing.txt"));
    writeFile(existing, "old");

    QueuedOverwritePrompt prompt;
    prompt.answers = {OverwriteAnswer::no, OverwriteAnswer::yes, OverwriteAnswer::yesToAll};
    COverwriteConfirmation ask(&prompt, OverwriteState::ask);
    EXPECT_EQ(ask.confirm(missing), OverwriteDecision::overwrite);
    EXPECT_EQ(ask.confirm(existing), OverwriteDecision::skip);
    EXPECT_EQ(ask.confirm(existing), OverwriteDecision::overwrite);
    EXPECT_EQ(ask.confirm(existing), OverwriteDecision::overwrite);
    EXPECT_EQ(ask.state(), OverwriteState::always);
    EXPECT_EQ(ask.confirm(existing), OverwriteDecision::overwrite);
    EXPECT_EQ(prompt.asked.size(), 3) << "no question after Yes To All";

    // The prompt is shared, so its record is cleared before the next confirmation's questions are
    // counted.
    prompt.asked.clear();
    prompt.answers = {OverwriteAnswer::noToAll};
    COverwriteConfirmation never(&prompt, OverwriteState::ask);
    // No To All skips this file and, with the state now never, skips the next one without asking
    // again.
    EXPECT_EQ(never.confirm(existing), OverwriteDecision::skip);
    EXPECT_EQ(never.confirm(existing), OverwriteDecision::skip);
    EXPECT_EQ(never.state(), OverwriteState::never);
    EXPECT_EQ(prompt.asked, QStringList{existing});

    prompt.answers = {OverwriteAnswer::cancel};
    COverwriteConfirmation cancel(&prompt, OverwriteState::ask);
    // Cancel gives abort, the answer that ends a batch in the run tests below.
    EXPECT_EQ(cancel.confirm(existing), OverwriteDecision::abort);

    // The console has no one to ask: w or nothing.
    COverwriteConfirmation console(nullptr, OverwriteState::never);
    // Without a prompt and in state never, an existing file is skipped while a missing one is
    // still written.
    EXPECT_EQ(console.confirm(existing), OverwriteDecision::skip);
    EXPECT_EQ(console.confirm(missing), OverwriteDecision::overwrite);
}

TEST(OverwriteConfirmation, MessageBoxPromptAsksInTheProgramsWords)
{
    ScratchFolder folder;
    const QString existing = folder.path(QStringLiteral("there.scf"));
    writeFile(existing, "12345");
    ScriptedUiServices ui;
    ScopedUiServices scoped(ui);
    // The three queued message answers map in order to overwrite, skip and abort.
    ui.queueAnswer(MessageAnswer::yes);
    ui.queueAnswer(MessageAnswer::no);
    ui.queueAnswer(MessageAnswer::cancel);
    CMessageBoxOverwritePrompt prompt;
    COverwriteConfirmation confirmation(&prompt, OverwriteState::ask);
    EXPECT_EQ(confirmation.confirm(existing), OverwriteDecision::overwrite);
    EXPECT_EQ(confirmation.confirm(existing), OverwriteDecision::skip);
    EXPECT_EQ(confirmation.confirm(existing), OverwriteDecision::abort);
    ASSERT_EQ(ui.messages.size(), 3u);
    // The question names the full path and offers Yes, No and Cancel.
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("File \"%1\" already exists. Overwrite?").arg(existing));
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::yesNoCancel);

    ui.queueAnswer(MessageAnswer::cancel);
    // The size passed, 5, is the byte count written above and shows up in the question; a Cancel
    // answer gives false.
    EXPECT_FALSE(prompt.askReplaceWithSequences(existing, 5));
    EXPECT_EQ(ui.messages.back().text,
              QStringLiteral("Replace existing \"%1\" (5 bytes) with exported sequences?").arg(existing));
}

TEST(BatchOutputNames, TraceExtensionDroppedThenTheNewOnePutOn)
{
    // Only a trace extension (ab1, abi, scf, ztr, in any case) is replaced. Any other extension,
    // like .txt, stays and gets .scf after it, and a name without one just gets .scf. A dot in a
    // folder name ("/d.ab1/a") is not an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/a.ab1", "/d/a.scf"},        {"/d/a.scf", "/d/a.scf"},       {"/d/a.SCF", "/d/a.scf"},
        {"/d/a.ZTR", "/d/a.scf"},        {"/d/a.txt", "/d/a.txt.scf"},   {"/d/a", "/d/a.scf"},
        {"/d/a.b.abi", "/d/a.b.scf"},    {"/d.ab1/a", "/d.ab1/a.scf"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(batchOutputName(QString::fromLatin1(input), QStringLiteral(".scf")), QString::fromLatin1(output));
    // The one-file path gets the extension only when its file name has none; the dot in "/d.x"
    // belongs to the folder.
    EXPECT_EQ(oneFileExportPath(QStringLiteral("/d.x/all"), QStringLiteral(".fasta")), "/d.x/all.fasta");
    EXPECT_EQ(oneFileExportPath(QStringLiteral("/d/all.txt"), QStringLiteral(".fasta")), "/d/all.txt");
}

class BatchExportRun : public ::testing::Test {
protected:
    // Settings are reset before BatchExportSettings reads them, so every run starts from the
    // defaults.
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(folder.isValid());
        ResetSettings();
        settings = BatchExportSettings::fromSettings();
    }

    ScratchFolder folder;
    ScriptedUiServices ui;
    // Declared after ui, so ui exists when scoped is built from it, and scoped is destroyed first.
    ScopedUiServices scoped{ui};
    BatchExportSettings settings;
    QueuedOverwritePrompt prompt;
};

TEST_F(BatchExportRun, ThreeFilesIntoOneFileInSelectionOrder)
{
    const QStringList files = {folder.copyTrace("3730.scf"), folder.copyTrace("310.ab1"),
                               folder.copyTrace("no_smpl1.ab1", "plain.ab1")};
    const QString one = folder.path(QStringLiteral("all"));
    // Giving one path means one-file mode; the name "all" has no extension, so ".fasta" is added.
    const auto result = runBatchExport(files, settings, one, prompt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 3);
    const QByteArray text = readFile(one + QStringLiteral(".fasta"));
    const QList<QByteArray> records = text.split('>');
    // The text starts with '>', so splitting gives an empty piece first and then one piece per
    // record, four in all for three files.
    ASSERT_EQ(records.size(), 4) << text.left(200).toStdString();
    EXPECT_TRUE(records[1].startsWith("226032_C-ME-18_pCAGseqF\r\n"));
    EXPECT_TRUE(records[2].startsWith("D11F\r\n"));
    // plain.ab1 is a copy of no_smpl1.ab1 under a new name, so its record is named after the
    // copied file.
    EXPECT_TRUE(records[3].startsWith("plain\r\n")) << "a file without a sample name lends its own";
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(records[i].endsWith("\r\n\r\n")) << "each record followed by CR LF";
    ASSERT_FALSE(ui.messages.empty());
    // The closing message counts the sequences and is shown as information.
    EXPECT_EQ(ui.messages.back().text, "Exported 3 sequences");
    EXPECT_EQ(ui.messages.back().icon, MessageIcon::information);
}

TEST_F(BatchExportRun, RefusingToReplaceTheOneFileEndsWithoutAMessage)
{
    const QString one = folder.path(QStringLiteral("all.fasta"));
    writeFile(one, "keep me");
    prompt.replaceAnswer = false;
    // Refusing the replacement returns no result at all, rather than a count of zero, and writes
    // nothing.
    EXPECT_FALSE(runBatchExport({folder.copyTrace("310.ab1")}, settings, one, prompt));
    EXPECT_EQ(readFile(one), "keep me");
    EXPECT_TRUE(ui.messages.empty());
    // Only the one output path was asked about, once.
    EXPECT_EQ(prompt.asked, QStringList{one});
}

TEST_F(BatchExportRun, CancelEndsTheBatchAndStillCounts)
{
    const QStringList files = {folder.copyTrace("310.ab1", "a.ab1"), folder.copyTrace("3730.ab1", "b.ab1"),
                               folder.copyTrace("3100.ab1", "c.ab1")};
    writeFile(folder.path(QStringLiteral("b.fasta")), "old b");
    writeFile(folder.path(QStringLiteral("c.fasta")), "old c");
    prompt.answers = {OverwriteAnswer::cancel};
    // With no one-file path, each input gets its own .fasta beside it. a.fasta is new and written
    // unasked; b.fasta exists and the single queued Cancel stops the batch there, so c is never
    // reached.
    const auto result = runBatchExport(files, settings, std::nullopt, prompt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count, 1);
    EXPECT_TRUE(result->cancelled);
    EXPECT_TRUE(readFile(folder.path(QStringLiteral("a.fasta"))).startsWith(">D11F\r\n"));
    EXPECT_EQ(readFile(folder.path(QStringLiteral("b.fasta"))), "old b");
    EXPECT_EQ(readFile(folder.path(QStringLiteral("c.fasta"))), "old c");
    // Even a cancelled batch closes with its count, here in the singular.
    EXPECT_EQ(ui.messages.back().text, "Exported 1 sequence");
}

TEST_F(BatchExportRun, UnreadableFilesAreReportedAndTheBatchGoesOn)
{
    const QString truncated = folder.path(QStringLiteral("cut.ab1"));
    // The first 4000 bytes of a real trace make a file that starts right but breaks off.
    writeFile(truncated, readFile(sharedTracePath("310.ab1")).left(4000));
    const QStringList files = {folder.copyTrace("fake.ab1"), truncated, folder.path(QStringLiteral("gone.ab1")),
                               folder.copyTrace("test.fsa"), folder.copyTrace("3730.ab1")};
    COverwriteConfirmation confirmation(&prompt, OverwriteState::ask);
    // Five inputs: an unrecognised file, the cut trace and a missing path fail with one message
    // each. test.fsa has no base calls and is neither written nor counted as failed, so only
    // 3730.ab1 is exported.
    const BatchResult result = exportSequencesToOwnFiles(files, settings, confirmation);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(result.failed, 3);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[0].text.contains("fake.ab1\" is not a recognised file type"));
    EXPECT_TRUE(ui.messages[1].text.contains("cut.ab1"));
    EXPECT_TRUE(ui.messages[2].text.contains("gone.ab1"));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("test.fasta")))) << "no base calls, no output";
    EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("3730.fasta"))));
}

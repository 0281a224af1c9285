// Batch conversion in the program itself: the overwrite answers, the
// batch trims with their deletion of trimmed bases, and the closing message.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include "analysis/vector_library.h"
#include "batch/batch_convert.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QByteArray basesOf(const TraceRecord& record)
{
    // The bases as plain bytes, so comparisons and substring searches work on QByteArray.
    return QByteArray(reinterpret_cast<const char*>(record.edited.bases.data()), record.edited.size());
}

TraceRecord loaded(const QString& path)
{
    // loadTrace's result is ignored. A file that fails to load gives a default record, whose bases
    // then fail the comparisons.
    TraceRecord record;
    loadTrace(path, record);
    return record;
}
} // namespace

class BatchConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(folder.isValid());
        ResetSettings();
    }

    BatchResult convert(const QStringList& files, ConversionTarget target)
    {
        // Each overwrite question takes the next queued answer from prompt and is recorded in
        // prompt.asked.
        return runBatchConversion(files, target, prompt);
    }

    ScratchFolder folder;
    ScriptedUiServices ui;
    ScopedUiServices scoped{ui};
    QueuedOverwritePrompt prompt;
};

TEST_F(BatchConversion, NoThenYesToAllAsksTwiceAndOverwritesTheRest)
{
    const QStringList files = {folder.copyTrace("310.ab1", "a.ab1"), folder.copyTrace("3730.ab1", "b.ab1"),
                               folder.copyTrace("3100.ab1", "c.ab1")};
    for (const char* name : {"a.scf", "b.scf", "c.scf"})
        writeFile(folder.path(QString::fromLatin1(name)), "old");
    // With all three targets present, No keeps a.scf, and Yes to All overwrites b.scf and then
    // c.scf without asking. That gives two questions and a count of 2.
    prompt.answers = {OverwriteAnswer::no, OverwriteAnswer::yesToAll};
    const BatchResult result = convert(files, ConversionTarget::scf);
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(prompt.asked, (QStringList{folder.path("a.scf"), folder.path("b.scf")}));
    EXPECT_EQ(readFile(folder.path("a.scf")), "old");
    EXPECT_EQ(basesOf(loaded(folder.path("b.scf"))), basesOf(loaded(files[1])));
    EXPECT_EQ(basesOf(loaded(folder.path("c.scf"))), basesOf(loaded(files[2])));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Converted 2 sequences");
    EXPECT_EQ(ui.messages.back().icon, MessageIcon::information);
}

TEST_F(BatchConversion, NoToAllSkipsSilentlyAndCancelStillReports)
{
    const QStringList files = {folder.copyTrace("310.ab1", "a.ab1"), folder.copyTrace("3730.ab1", "b.ab1")};
    writeFile(folder.path("a.scf"), "old a");
    writeFile(folder.path("b.scf"), "old b");
    prompt.answers = {OverwriteAnswer::noToAll};
    // No to All on the first question skips that file and every later existing one without asking
    // again.
    EXPECT_EQ(convert(files, ConversionTarget::scf).count, 0);
    EXPECT_EQ(prompt.asked.size(), 1);
    EXPECT_EQ(readFile(folder.path("b.scf")), "old b");

    prompt.asked.clear();
    prompt.answers = {OverwriteAnswer::cancel};
    const BatchResult cancelled = convert(files, ConversionTarget::scf);
    EXPECT_TRUE(cancelled.cancelled);
    // Cancel stops the batch at its first question, yet the closing message is still shown with a
    // count of 0.
    EXPECT_EQ(prompt.asked.size(), 1) << "the batch ends at Cancel";
    EXPECT_EQ(ui.messages.back().text, "Converted 0 sequences");
}

TEST_F(BatchConversion, AnScfFileConvertedToScfAsksAboutItself)
{
    const QString input = folder.copyTrace("310_v2.scf", "v2.scf");
    const TraceRecord before = loaded(input);
    prompt.answers = {OverwriteAnswer::yes};
    EXPECT_EQ(convert({input}, ConversionTarget::scf).count, 1);
    // The output has the input's own path, so the batch asks about overwriting the input itself.
    EXPECT_EQ(prompt.asked, QStringList{input});
    const QByteArray written = readFile(input);
    // In an SCF header the four bytes at offset 36 hold the version.
    EXPECT_EQ(written.mid(36, 4), "3.10") << "rewritten as SCF 3.10";
    const TraceRecord after = loaded(input);
    EXPECT_EQ(basesOf(after), basesOf(before));
    EXPECT_EQ(after.edited.positions, before.edited.positions);
    EXPECT_EQ(after.traces.channels[0].samples, before.traces.channels[0].samples);
}

TEST_F(BatchConversion, FixedTrimsDeleteTheTrimmedBases)
{
    settings::exportTrim5Opt = true;
    settings::exportTrim5 = 20;
    settings::exportLength = 500;
    // The input's extension is .abi. The ABIF output is written with .ab1.
    const QString input = folder.copyTrace("3730.ab1", "f.abi");
    EXPECT_EQ(convert({input}, ConversionTarget::abif).count, 1);
    const TraceRecord source = loaded(input);
    const TraceRecord converted = loaded(folder.path("f.ab1"));
    // With a 5' trim of 20 and a length of 500, only source bases 20 to 519 are kept.
    EXPECT_EQ(basesOf(converted), basesOf(source).mid(20, 500));
}

TEST_F(BatchConversion, QualityTrimmingDeletesThePoorEnds)
{
    settings::trimQuality = true;
    const QString input = folder.copyTrace("3730.ab1", "q.ab1");
    EXPECT_EQ(convert({input}, ConversionTarget::scf).count, 1);
    const TraceRecord source = loaded(input);
    const TraceRecord converted = loaded(folder.path("q.scf"));
    // Quality trimming ran, so the poor ends are gone; what is left is a
    // stretch of the source's calls with its qualities.
    const QByteArray kept = basesOf(converted);
    ASSERT_GT(kept.size(), 500);
    EXPECT_LT(kept.size(), basesOf(source).size());
    const qsizetype at = basesOf(source).indexOf(kept);
    // Finding the kept run at an index of at least 1 means at least one 5' base was removed.
    ASSERT_GE(at, 1);
    // The qualities are shifted along with the bases: the first kept quality is the source's
    // quality at that index.
    EXPECT_EQ(converted.edited.quality[0], source.edited.quality[size_t(at)]);
}

TEST_F(BatchConversion, FilesThatCannotBeOpenedAreReportedAndNotCounted)
{
    const QStringList files = {folder.copyTrace("fake.ab1"), folder.path("missing.ab1"), folder.copyTrace("310.ab1")};
    const BatchResult result = convert(files, ConversionTarget::scf);
    EXPECT_EQ(result.count, 1);
    // Both the corrupt file and the absent file count as failures. Neither counts as converted.
    EXPECT_EQ(result.failed, 2);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::warning);
    EXPECT_TRUE(ui.messages[0].text.contains("fake.ab1"));
    EXPECT_TRUE(ui.messages[1].text.contains("missing.ab1"));
    // Each failure gives its own warning before the closing message. With one conversion, the
    // message reads "sequence", singular.
    EXPECT_EQ(ui.messages[2].text, "Converted 1 sequence");
    EXPECT_FALSE(QFileInfo::exists(folder.path("fake.scf")));
}

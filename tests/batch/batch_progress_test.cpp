// The progress hook of the batches: it is told of every file before that
// file is processed, and stopping it ends the batch there with what was
// done so far counted and kept.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include "batch/batch_convert.h"
#include "batch/batch_export.h"
#include "batch/batch_trace_data.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// One hook call as recorded; the defaulted == lets whole lists of calls be compared.
struct ProgressCall {
    qsizetype index;
    qsizetype total;
    QString path;
    bool operator==(const ProgressCall&) const = default;
};

class BatchProgressHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(folder.isValid());
        ResetSettings();
        files = {folder.copyTrace("310.ab1", "a.ab1"), folder.copyTrace("3730.ab1", "b.ab1"),
                 folder.copyTrace("3100.ab1", "c.ab1")};
    }
    // Goes on until the file at stopAt is about to start.
    BatchProgress stoppingAt(qsizetype stopAt)
    {
        // Each call is recorded before the answer. False, the stop, comes only for the file at
        // stopAt, and -1 never matches an index.
        return [this, stopAt](qsizetype index, qsizetype total, const QString& path) {
            calls.push_back({index, total, path});
            return index != stopAt;
        };
    }

    ScratchFolder folder;
    ScriptedUiServices ui;
    ScopedUiServices scoped{ui};
    QueuedOverwritePrompt prompt;
    QStringList files;
    std::vector<ProgressCall> calls;
};

TEST_F(BatchProgressHook, ConversionHearsOfEachFileAndStopsBeforeTheNext)
{
    const BatchResult result = runBatchConversion(files, ConversionTarget::scf, prompt, stoppingAt(1));
    EXPECT_EQ(result.count, 1);
    EXPECT_TRUE(result.cancelled);
    // The hook hears of files 0 and 1 and stops before file 1 is converted. It is still called
    // once more, with index equal to total and an empty path.
    EXPECT_EQ(calls, (std::vector<ProgressCall>{{0, 3, files[0]}, {1, 3, files[1]}, {3, 3, {}}}));
    EXPECT_TRUE(QFile::exists(folder.path("a.scf")));
    EXPECT_FALSE(QFile::exists(folder.path("b.scf")));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Converted 1 sequence");
}

TEST_F(BatchProgressHook, TraceDataExportStopsWithTheCountSoFar)
{
    // Stopping at index 2 leaves a and b written and c not.
    const BatchResult result = runBatchTraceDataExport(files, false, prompt, stoppingAt(2));
    EXPECT_EQ(result.count, 2);
    EXPECT_TRUE(QFile::exists(folder.path("b.txt")));
    EXPECT_FALSE(QFile::exists(folder.path("c.txt")));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Exported 2 sequences");
}

TEST_F(BatchProgressHook, OneFileExportKeepsTheSequencesWrittenBeforeTheStop)
{
    const QString out = folder.path("all.fasta");
    const auto result =
        runBatchExport(files, BatchExportSettings::fromSettings(), out, prompt, stoppingAt(1));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->count, 1);
    // The one output file keeps the single record written before the stop.
    EXPECT_EQ(readFile(out).count('>'), 1);
}

TEST_F(BatchProgressHook, AHookThatNeverStopsChangesNothing)
{
    const BatchResult result = runBatchConversion(files, ConversionTarget::scf, prompt, stoppingAt(-1));
    EXPECT_EQ(result.count, 3);
    EXPECT_FALSE(result.cancelled);
    // Without a stop every file is announced in order, and the closing call with index 3 of 3 and
    // no path follows the last.
    EXPECT_EQ(calls, (std::vector<ProgressCall>{{0, 3, files[0]}, {1, 3, files[1]}, {2, 3, files[2]}, {3, 3, {}}}));
}
} // namespace

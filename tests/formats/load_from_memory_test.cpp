// Loading a trace from bytes in memory is the same as loading it from a
// file, refusals included, and loading never shows anything itself.

#include "abif_fixture.h"
#include "support/shared_traces.h"

#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

std::span<const uint8_t> spanOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

// What a load gave: the record's essentials, or the refusal.
struct Outcome {
    LoadedTrace loaded;
    TraceRecord record;
    QString message;
    QString reason;
};

template <typename Load>
Outcome outcomeOf(Load load)
{
    Outcome o;
    try {
        o.loaded = load(o.record);
    } catch (const CInvalidFileException& e) {
        o.message = e.message();
        o.reason = e.reason().text();
    }
    return o;
}

void expectSame(const Outcome& memory, const Outcome& file)
{
    EXPECT_EQ(memory.message, file.message);
    EXPECT_EQ(memory.reason, file.reason);
    EXPECT_EQ(memory.loaded.format, file.loaded.format);
    EXPECT_EQ(memory.loaded.notice, file.loaded.notice);
    EXPECT_EQ(memory.record.edited.bases, file.record.edited.bases);
    EXPECT_EQ(memory.record.edited.positions, file.record.edited.positions);
    EXPECT_EQ(memory.record.traces.pointCount, file.record.traces.pointCount);
    EXPECT_EQ(memory.record.traces.channelCount, file.record.traces.channelCount);
    EXPECT_EQ(memory.record.rawTraces.channelCount, file.record.rawTraces.channelCount);
    EXPECT_EQ(memory.record.sampleName, file.record.sampleName);
    EXPECT_EQ(memory.record.leftTrim, file.record.leftTrim);
    EXPECT_EQ(memory.record.rightTrim, file.record.rightTrim);
}

TEST(LoadFromMemory, SharedTracesLoadAsFromTheirFiles)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    for (const QString& name : sharedTraceFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = sharedTracePath(name);
        const QByteArray bytes = fileBytes(path);
        const Outcome memory = outcomeOf([&](TraceRecord& r) { return loadTrace(path, spanOf(bytes), r); });
        const Outcome file = outcomeOf([&](TraceRecord& r) { return loadTrace(path, r); });
        expectSame(memory, file);
        // Every file the independent reader refused, we refuse too, saying why.
        if (expectedFor(name).contains(QLatin1String("oracleError"))) {
            EXPECT_FALSE(memory.reason.isEmpty());
        }
    }
    EXPECT_TRUE(ui.messages.empty()) << "loading showed a message itself";
}

TEST(LoadFromMemory, RefusedSharedFilesSayWhy)
{
    SKIP_WITHOUT_SHARED_TRACES();
    // 26 bytes of text: no signature of any kind.
    const Outcome fake = outcomeOf([](TraceRecord& r) { return loadTrace(sharedTracePath("fake.ab1"), r); });
    EXPECT_EQ(fake.reason, QStringLiteral("detect.unrecognised"));

    // The fragment-analysis file holds raw data only: read, with the notice.
    const Outcome fsa = outcomeOf([](TraceRecord& r) { return loadTrace(sharedTracePath("test.fsa"), r); });
    EXPECT_TRUE(fsa.reason.isEmpty());
    EXPECT_TRUE(fsa.loaded.notice.startsWith(QStringLiteral("The file test.fsa contains no processed")));
}

TEST(LoadFromMemory, AbifBehindAWrapperAndCutImages)
{
    AbifFixture f;
    f.standardChannels(12);
    f.chars("PBAS", 1, "ACGT");
    f.shorts("PLOC", 1, {2, 5, 8, 11});
    QTemporaryDir dir;
    const QString path = f.write(dir.path(), QStringLiteral("wrapped.ab1"), 128);
    const QByteArray bytes = fileBytes(path);
    const Outcome memory = outcomeOf([&](TraceRecord& r) { return loadTrace(path, spanOf(bytes), r); });
    const Outcome file = outcomeOf([&](TraceRecord& r) { return loadTrace(path, r); });
    ASSERT_EQ(memory.loaded.format, TraceFormat::Abif);
    EXPECT_EQ(memory.record.traces.channelCount, 4);
    expectSame(memory, file);

    // Cut inside the directory: refused for the directory, with the file's
    // name and no folder in the message.
    const QByteArray cut = bytes.left(bytes.size() - 10);
    const Outcome cutOutcome = outcomeOf([&](TraceRecord& r) { return loadTrace(path, spanOf(cut), r); });
    EXPECT_EQ(cutOutcome.reason, QStringLiteral("abif.directoryPastEnd at 26"));
    EXPECT_EQ(cutOutcome.message,
              QStringLiteral("\"wrapped.ab1\" is not a recognised file type or the data is corrupted."));
    EXPECT_TRUE(cutOutcome.record.isEmpty());
}
} // namespace

// What the batch exports read of a trace without opening a document: the
// same calls, name, date, trims and orientation as the full readers give,
// and no message for a file that holds raw data only.

#include "batch_test_support.h"
#include "support/shared_traces.h"

#include "batch/batch_light_read.h"
#include "formats/abif_writer.h"
#include "formats/scf_writer.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
bool readable(const QString& name)
{
    return !expectedFor(name).contains(QLatin1String("oracleError")) && name != QLatin1String("fake.ab1");
}
} // namespace

TEST(LightRead, SharedTracesGiveWhatTheIndependentReadersFound)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ScriptedUiServices ui;
    ScopedUiServices scoped(ui);
    int checked = 0;
    for (const QString& name : sharedTraceFiles()) {
        if (!readable(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QJsonObject expected = expectedFor(name);
        const ExportedRead read = readForSequenceExport(sharedTracePath(name));
        const QJsonObject edited = expected.value(QLatin1String("edited")).toObject();
        const QByteArray bases(reinterpret_cast<const char*>(read.calls.bases.data()), read.calls.size());
        EXPECT_EQ(QString::fromLatin1(bases), edited.value(QLatin1String("bases")).toString());
        const QJsonArray quality = edited.value(QLatin1String("quality")).toArray();
        ASSERT_EQ(read.calls.quality.size(), size_t(quality.size()));
        for (qsizetype i = 0; i < quality.size(); ++i)
            ASSERT_EQ(read.calls.quality[size_t(i)], quality[i].toInt()) << "quality " << i;
        if (expected.value(QLatin1String("sampleName")).isString() && !name.startsWith(QLatin1String("nonascii"))) {
            EXPECT_EQ(read.name, expected.value(QLatin1String("sampleName")).toString());
        }

        TraceRecord full;
        loadTrace(sharedTracePath(name), full);
        EXPECT_EQ(read.date, full.runStop);
        EXPECT_EQ(read.reversed, full.reversed);
        const CTraces channels = readProcessedChannels(sharedTracePath(name));
        ASSERT_EQ(channels.channelCount, full.traces.channelCount);
        EXPECT_EQ(channels.pointCount, full.traces.pointCount);
        for (int32_t c = 0; c < channels.channelCount; ++c) {
            EXPECT_EQ(channels.channels[size_t(c)].base, full.traces.channels[size_t(c)].base);
            EXPECT_EQ(channels.channels[size_t(c)].samples, full.traces.channels[size_t(c)].samples);
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
    // Loading hands the raw-data notice to its caller; neither read shows it.
    EXPECT_TRUE(ui.messages.empty());
}

TEST(LightRead, TrimsAndOrientationThisProgramStoredComeBackAsBaseIndices)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ScratchFolder folder;
    TraceRecord record;
    loadTrace(sharedTracePath("3730.ab1"), record);
    record.applyTrimIndices(50, 900);
    record.reversed = true;
    const QString abif = folder.path(QStringLiteral("trimmed.ab1"));
    const QString scf = folder.path(QStringLiteral("trimmed.scf"));
    writeAbif(abif, record);
    writeScf(scf, record, abif);
    for (const QString& path : {abif, scf}) {
        SCOPED_TRACE(path.toStdString());
        const ExportedRead read = readForSequenceExport(path);
        EXPECT_EQ(read.leftTrim, 50);
        EXPECT_EQ(read.rightTrim, 900);
        EXPECT_TRUE(read.reversed);
        EXPECT_EQ(read.calls.size(), record.edited.size());
    }

    // Without the comment line the SCF file's own record still holds the
    // trims, as sample positions.
    QByteArray bytes = readFile(scf);
    const qsizetype at = bytes.indexOf("CLRG=");
    ASSERT_GE(at, 0);
    bytes[at] = 'X';
    writeFile(scf, bytes);
    const ExportedRead read = readForSequenceExport(scf);
    EXPECT_EQ(read.leftTrim, 50);
    EXPECT_EQ(read.rightTrim, 900);
}

namespace {
QByteArray be32(uint32_t v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

QByteArray ztrChunk(const char* type, const QByteArray& data)
{
    return QByteArray(type, 4) + be32(0) + be32(uint32_t(data.size())) + data;
}
} // namespace

// A ZTR file without a CLIP chunk gives its trims in TEXT keys; the light
// read takes them by the reader's own rule.
TEST(LightRead, ZtrTrimsFromTextKeysAsTheReaderTakesThem)
{
    ScratchFolder folder;
    QByteArray positions(4, '\0');
    for (uint32_t i = 0; i < 8; ++i)
        positions += be32(10 * (i + 1));
    const QByteArray text = QByteArray("\0CLIP_QUALITY_LEFT\0003\0CLIP_QUALITY_RIGHT\0006\0\0", 43);
    const QByteArray image = QByteArray("\xaeZTR\r\n\x1a\n\x01\x02", 10) +
                             ztrChunk("BASE", QByteArray("\0ACGTACGT", 9)) + ztrChunk("BPOS", positions) +
                             ztrChunk("TEXT", text);
    const QString path = folder.path(QStringLiteral("clipped.ztr"));
    writeFile(path, image);

    TraceRecord full;
    ASSERT_EQ(loadTrace(path, full).format, TraceFormat::Ztr);
    ASSERT_EQ(full.edited.size(), 8);
    const ExportedRead read = readForSequenceExport(path);
    EXPECT_EQ(read.leftTrim, 2);
    EXPECT_EQ(read.rightTrim, 5);
    EXPECT_EQ(read.leftTrim, full.edited.indexAtPosition(full.leftTrim));
    EXPECT_EQ(read.rightTrim, full.edited.indexAtPosition(full.rightTrim));
}

// An ABIF file without CLRG gives its trims as sample positions in CCut;
// the light read takes them by the reader's own rule.
TEST(LightRead, AbifCutPositionsCountWithoutAClearRange)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ScratchFolder folder;
    TraceRecord record;
    loadTrace(sharedTracePath("3730.ab1"), record);
    record.applyTrimIndices(500, -1);
    const QString path = folder.path(QStringLiteral("cut.ab1"));
    writeAbif(path, record);
    // CLRG 1 (first kept base, 500) becomes CCut 1, read as a sample
    // position; CLRG 2 goes.
    QByteArray bytes = readFile(path);
    const qsizetype first = bytes.indexOf(QByteArray("CLRG\0\0\0\1", 8));
    const qsizetype second = bytes.indexOf(QByteArray("CLRG\0\0\0\2", 8));
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    bytes.replace(first, 4, "CCut");
    bytes.replace(second, 4, "XXXX");
    writeFile(path, bytes);

    TraceRecord full;
    loadTrace(path, full);
    ASSERT_EQ(full.leftTrim, 500);
    ASSERT_EQ(full.rightTrim, -1);
    const ExportedRead read = readForSequenceExport(path);
    EXPECT_EQ(read.leftTrim, full.edited.indexAtPosition(500));
    EXPECT_GT(read.leftTrim, 0);
    EXPECT_EQ(read.rightTrim, -1);
}

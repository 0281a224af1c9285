// The trace data text: header and rows in fixed-width and tab forms, checked
// on a small trace and on every shared trace our readers open.

#include "export_fixture.h"
#include "support/file_size_limit.h"
#include "support/shared_traces.h"

#include "export/trace_data_writer.h"
#include "formats/invalid_file_exception.h"
#include "formats/trace_loader.h"
#include "platform/ui_services.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {
CTraces gatcTraces(const std::vector<std::array<int32_t, 4>>& rows)
{
    CTraces t;
    t.channelCount = 4;
    t.pointCount = int32_t(rows.size());
    const char letters[] = "GATC";
    for (size_t c = 0; c < 4; ++c) {
        t.channels[c].base = uint8_t(letters[c]);
        for (const auto& row : rows)
            t.channels[c].samples.push_back(row[c]);
    }
    t.recomputeMax();
    return t;
}

TEST(TraceData, FixedWidthAndTabForms)
{
    const CTraces t = gatcTraces({{1, 22, 333, 4444}, {0, 999999, 1234567, 5}, {-1, 0, 0, 0}});
    EXPECT_EQ(traceDataText(t, false).toStdString(), "     G      A      T      C\r\n"
                                                     "     1     22    333   4444\r\n"
                                                     "     0 999999 1234567      5\r\n"
                                                     "4294967295      0      0      0\r\n");
    EXPECT_EQ(traceDataText(t, true).toStdString(), "G\tA\tT\tC\r\n"
                                                    "1\t22\t333\t4444\r\n"
                                                    "0\t999999\t1234567\t5\r\n"
                                                    "4294967295\t0\t0\t0\r\n");
}

TEST(TraceData, FewerChannelsAndUnnamedOnes)
{
    CTraces t = gatcTraces({{7, 8, 9, 10}});
    t.channelCount = 2;
    t.channels[1].base = 0;
    EXPECT_EQ(traceDataText(t, false).toStdString(), "     G       \r\n     7      8\r\n");
    EXPECT_EQ(traceDataText(t, true).toStdString(), "G\t \r\n7\t8\r\n");
    CTraces none;
    EXPECT_EQ(traceDataText(none, false).toStdString(), "\r\n");
}

TEST(TraceData, EightThousandPointsGiveEightThousandAndOneLines)
{
    std::vector<std::array<int32_t, 4>> rows(8000);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {int32_t(i), int32_t(i * 2), int32_t(i * 3), int32_t(i * 4)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    ASSERT_TRUE(writeTraceData(path, gatcTraces(rows), false));
    const QByteArray text = readAll(path);
    EXPECT_EQ(text.count("\r\n"), 8001);
    EXPECT_EQ(text.count('\n'), 8001);
    EXPECT_TRUE(text.endsWith("  7999  15998  23997  31996\r\n"));
}

TEST(TraceData, ExportCommandReportsFileErrorsAndKeepsTheOldFile)
{
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    TraceRecord r;
    r.traces = gatcTraces(std::vector<std::array<int32_t, 4>>(2000, {1, 2, 3, 4}));

    const QString missing = dir.filePath(QStringLiteral("no/such/folder.txt"));
    EXPECT_FALSE(exportTraceData(r, missing, true));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(missing));

    const QString path = dir.filePath(QStringLiteral("data.txt"));
    writeAll(path, "before\r\n");
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(exportTraceData(r, path, false));
    }
    EXPECT_EQ(readAll(path), QByteArray("before\r\n"));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(exportTraceData(r, path, false));
    EXPECT_EQ(readAll(path).size(), 2001 * 29);
}

// Reads a written file back: every row holds each channel's sample in slot order.
void expectRowsMatch(const QByteArray& text, const CTraces& t, bool tabs)
{
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), qsizetype(t.pointCount) + 2) << "header, one line per point, nothing after the last CR LF";
    EXPECT_TRUE(lines.back().isEmpty());
    QByteArray header;
    for (int32_t c = 0; c < t.channelCount; ++c)
        header += (tabs ? QByteArray(1, char(t.channels[size_t(c)].base)) + '\t'
                        : "     " + QByteArray(1, char(t.channels[size_t(c)].base)) + ' ');
    header.back() = '\r';
    EXPECT_EQ(lines[0], header);
    for (int32_t i = 0; i < t.pointCount; ++i) {
        const QByteArray& line = lines[i + 1];
        ASSERT_TRUE(line.endsWith('\r')) << "line " << i + 1;
        bool sixDigits = true;
        for (int32_t c = 0; c < t.channelCount; ++c)
            sixDigits = sixDigits && uint32_t(t.channels[size_t(c)].samples[size_t(i)]) <= 999999u;
        if (!tabs && sixDigits) {
            ASSERT_EQ(line.size(), qsizetype(7 * t.channelCount)) << "columns of six digits and a space";
        }
        const QList<QByteArray> fields = tabs ? line.chopped(1).split('\t') : line.chopped(1).simplified().split(' ');
        ASSERT_EQ(fields.size(), t.channelCount) << "line " << i + 1;
        for (int32_t c = 0; c < t.channelCount; ++c)
            ASSERT_EQ(fields[c].toUInt(), uint32_t(t.channels[size_t(c)].samples[size_t(i)]))
                << "line " << i + 1 << " column " << c;
    }
}

TEST(TraceData, EverySharedTraceRowByRow)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    int written = 0;
    for (const QString& name : sharedTraceFiles()) {
        SCOPED_TRACE(name.toStdString());
        TraceRecord r;
        try {
            loadTrace(sharedTracePath(name), r);
        } catch (const CInvalidFileException& e) {
            std::cout << "[ note ] " << name.toStdString() << " not written: " << e.message().toStdString() << "\n";
            continue;
        }
        if (r.traces.channelCount == 0)
            continue;
        for (bool tabs : {false, true}) {
            const QString path = dir.filePath(name + (tabs ? QStringLiteral(".tab.txt") : QStringLiteral(".txt")));
            ASSERT_TRUE(exportTraceData(r, path, tabs));
            expectRowsMatch(readAll(path), r.traces, tabs);
        }
        ++written;
    }
    EXPECT_GT(written, 0) << "no shared trace could be opened";
}
} // namespace

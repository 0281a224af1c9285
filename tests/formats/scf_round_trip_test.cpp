// Every trace this program reads, saved as SCF and read back: by this
// program, and by io_lib's trace_dump as an independent reader.

#include "formats/invalid_file_exception.h"
#include "formats/scf_writer.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
const char scfOrder[] = "ACGT";

// The samples an SCF file holds for a letter: the last channel showing it,
// within the unsigned 16-bit range, or zeros.
std::vector<int32_t> expectedSamples(const CTraces& traces, char letter)
{
    std::vector<int32_t> out(size_t(traces.pointCount), 0);
    for (int32_t c = 0; c < traces.channelCount; ++c) {
        const TraceChannel& channel = traces.channels[size_t(c)];
        if (channel.base != uint8_t(letter))
            continue;
        for (size_t i = 0; i < out.size() && i < channel.samples.size(); ++i)
            out[i] = std::clamp(channel.samples[i], 0, 65535);
    }
    return out;
}

// SCF stores a quality only as the probability of the base's own letter:
// other letters (N, IUPAC codes, gaps) come back without one.
std::vector<uint8_t> expectedQuality(const CBaseCalls& calls)
{
    std::vector<uint8_t> out = calls.quality;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::strchr(scfOrder, std::toupper(calls.bases[i])) == nullptr || calls.bases[i] == 0)
            out[i] = 0;
    return out;
}

// The bases a trim keeps, as indices: what survives a save exactly.
std::pair<int32_t, int32_t> keptBases(const TraceRecord& r)
{
    return {r.leftTrim < 0 ? 0 : r.edited.indexAtPosition(r.leftTrim),
            r.rightTrim < 0 ? r.edited.size() : r.edited.indexAtPosition(r.rightTrim)};
}

void expectSameAfterSave(const TraceRecord& saved, const TraceRecord& back)
{
    ASSERT_EQ(back.traces.channelCount, 4);
    ASSERT_EQ(back.traces.pointCount, saved.traces.pointCount);
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(back.traces.channels[c].base, scfOrder[c]);
        EXPECT_EQ(back.traces.channels[c].samples, expectedSamples(saved.traces, scfOrder[c])) << scfOrder[c];
    }
    EXPECT_EQ(back.edited.bases, saved.edited.bases);
    EXPECT_EQ(back.edited.positions, saved.edited.positions);
    EXPECT_EQ(back.edited.quality, expectedQuality(saved.edited));
    EXPECT_EQ(back.hasQuality, std::any_of(back.edited.quality.begin(), back.edited.quality.end(),
                                           [](uint8_t q) { return q > 1; }));
    EXPECT_EQ(keptBases(back), keptBases(saved));
    EXPECT_EQ(back.reversed, saved.reversed);
    EXPECT_EQ(back.sampleName, saved.sampleName);
    EXPECT_EQ(back.comment, saved.comment);
    EXPECT_EQ(back.lane, saved.lane);
    EXPECT_EQ(back.basecallStart, saved.basecallStart);
    EXPECT_NEAR(back.spacing, saved.spacing, 0.005); // two decimals in the file
    EXPECT_EQ(back.runStart, saved.runStart);
    EXPECT_EQ(back.runStop, saved.runStop);
    EXPECT_EQ(back.codeSet, saved.codeSet);
    for (int32_t c = 0; c < saved.traces.channelCount && saved.traces.hasSignal(); ++c) {
        const char* at = std::strchr(scfOrder, saved.traces.channels[size_t(c)].base);
        if (at != nullptr && *at != 0) {
            EXPECT_EQ(back.traces.signal[size_t(at - scfOrder)], saved.traces.signal[size_t(c)]) << *at;
        }
    }
}

// The shared traces this program reads, each loaded; refused files left out.
std::vector<std::pair<QString, TraceRecord>> loadableSharedTraces()
{
    std::vector<std::pair<QString, TraceRecord>> out;
    for (const QString& name : sharedTraceFiles()) {
        TraceRecord r;
        try {
            loadTrace(sharedTracePath(name), r);
        } catch (const CInvalidFileException&) {
            EXPECT_TRUE(expectedFor(name).contains(QLatin1String("oracleError"))) << name.toStdString();
            continue;
        }
        out.emplace_back(name, std::move(r));
    }
    return out;
}

// The edits a user makes that a save must keep: a comment of several lines,
// trims at both ends and the other strand.
void editAsAUserWould(TraceRecord& r)
{
    r.comment = QStringLiteral("Run by J. Doe\r\nsecond line \u00e9\r\n\r\nfourth line");
    const int32_t n = r.edited.size();
    if (n > 30) {
        r.leftTrim = r.edited.boundaryBefore(10, r.traces.pointCount);
        r.rightTrim = r.edited.boundaryBefore(n - 10, r.traces.pointCount);
    }
    r.reverseComplement();
}

TEST(ScfRoundTrip, EverySharedTraceSurvivesASaveAsScf)
{
    SKIP_WITHOUT_SHARED_TRACES();
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    auto traces = loadableSharedTraces();
    ASSERT_FALSE(traces.empty());
    for (auto& [name, record] : traces) {
        SCOPED_TRACE(name.toStdString());
        for (bool edited : {false, true}) {
            SCOPED_TRACE(edited ? "edited" : "as read");
            if (edited)
                editAsAUserWould(record);
            const QString path = dir.filePath(QStringLiteral("saved.scf"));
            writeScf(path, record, sharedTracePath(name));
            TraceRecord back;
            ASSERT_EQ(loadTrace(path, back).format, TraceFormat::Scf);
            expectSameAfterSave(record, back);
            // The name came from the file's comments, not from its file name.
            EXPECT_NE(back.sampleName, QStringLiteral("saved"));
        }
    }
}

// What io_lib's trace_dump prints of an SCF file.
struct IoLibDump {
    int points = -1;
    int baseCount = -1;
    QByteArray bases;
    std::vector<int32_t> positions;
    std::vector<std::array<int, 4>> probabilities;
    std::array<std::vector<int32_t>, 4> samples;
};

IoLibDump parseTraceDump(const QByteArray& output)
{
    IoLibDump d;
    QString section;
    QTextStream in(output);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
            continue;
        }
        const QString value = line.section(QLatin1Char('\t'), 0, 0).trimmed();
        if (section == QLatin1String("[Header]") && line.contains(QLatin1String("# NPoints")))
            d.points = value.toInt();
        else if (section == QLatin1String("[Header]") && line.contains(QLatin1String("# NBases")))
            d.baseCount = value.toInt();
        else if (section == QLatin1String("[Bases]") && line.size() > 2) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            d.bases += line[0].toLatin1();
            d.positions.push_back(fields.value(1).toInt());
            d.probabilities.push_back({fields.value(2).toInt(), fields.value(3).toInt(), fields.value(4).toInt(),
                                       fields.value(5).toInt()});
        } else if (section.endsWith(QLatin1String("_Trace]")) && !line.isEmpty()) {
            const int slot = int(std::strchr(scfOrder, section[1].toLatin1()) - scfOrder);
            d.samples[size_t(slot)].push_back(value.toInt());
        }
    }
    return d;
}

TEST(ScfRoundTrip, IoLibReadsWhatWeWrite)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const QString traceDump = QStandardPaths::findExecutable(QStringLiteral("trace_dump"));
    if (traceDump.isEmpty())
        GTEST_SKIP() << "io_lib's trace_dump is not installed (Debian package staden-io-lib-utils)";
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    QTemporaryDir dir;
    for (auto& [name, record] : loadableSharedTraces()) {
        SCOPED_TRACE(name.toStdString());
        editAsAUserWould(record);
        const QString path = dir.filePath(name + QStringLiteral(".scf"));
        writeScf(path, record, sharedTracePath(name));
        QProcess process;
        process.start(traceDump, {path});
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const IoLibDump d = parseTraceDump(process.readAllStandardOutput());

        EXPECT_EQ(d.points, record.traces.pointCount);
        EXPECT_EQ(d.baseCount, record.edited.size());
        EXPECT_EQ(d.bases.toStdString(), std::string(record.edited.bases.begin(), record.edited.bases.end()));
        EXPECT_EQ(d.positions, record.edited.positions);
        for (size_t i = 0; i < d.probabilities.size() && i < record.edited.quality.size(); ++i) {
            const char* at = std::strchr(scfOrder, std::toupper(record.edited.bases[i]));
            if (at != nullptr && *at != 0) {
                ASSERT_EQ(d.probabilities[i][size_t(at - scfOrder)], record.edited.quality[i]) << "base " << i;
            }
        }
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(d.samples[c], expectedSamples(record.traces, scfOrder[c])) << scfOrder[c];
    }
}
} // namespace

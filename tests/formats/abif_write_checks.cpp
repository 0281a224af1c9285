#include "abif_write_checks.h"

#include "formats/abif_writer.h"
#include "formats/byte_order.h"
#include "formats/input_file.h"
#include "formats/trace_loader.h"
#include "platform/ui_services.h"

#include <gtest/gtest.h>

TraceRecord readTrace(const QString& path)
{
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    TraceRecord r;
    loadTrace(path, r);
    return r;
}

TraceRecord writeAndRead(const TraceRecord& record, const QString& path)
{
    writeAbif(path, record);
    return readTrace(path);
}

CAbiRead loadAbif(const QString& path)
{
    CInputFile file(path);
    file.dataLength = uint32_t(file.GetLength());
    CAbiRead abif;
    abif.load(file);
    return abif;
}

QString entryKey(const AbiEntry& e)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(e.tag.data(), 4)).arg(e.number);
}

QStringList directoryKeys(const CAbiRead& abif)
{
    QStringList keys;
    for (const AbiEntry& e : abif.entries)
        keys << entryKey(e);
    return keys;
}

QByteArray entryData(const CAbiRead& abif, int32_t index)
{
    const AbiEntry& e = abif.entries[size_t(index)];
    return QByteArray(reinterpret_cast<const char*>(abif.dataPointer(index)), e.dataSize);
}

int32_t findEntry(const CAbiRead& abif, const char* tag, int32_t number)
{
    for (int32_t i = 0; i < abif.entryCount; ++i)
        if (abif.entries[size_t(i)].hasTag(tag) && abif.entries[size_t(i)].number == number)
            return i;
    return -1;
}

bool isSortedDirectory(const CAbiRead& abif)
{
    for (size_t i = 1; i < abif.entries.size(); ++i) {
        const AbiEntry& a = abif.entries[i - 1];
        const AbiEntry& b = abif.entries[i];
        const uint32_t ka = readBE32(reinterpret_cast<const uint8_t*>(a.tag.data()));
        const uint32_t kb = readBE32(reinterpret_cast<const uint8_t*>(b.tag.data()));
        if (ka > kb || (ka == kb && a.number > b.number))
            return false;
    }
    return true;
}

void expectSameCalls(const CBaseCalls& a, const CBaseCalls& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.bases, b.bases);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.quality, b.quality);
}

void expectSameTraces(const CTraces& a, const CTraces& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.channelCount, b.channelCount);
    EXPECT_EQ(a.pointCount, b.pointCount);
    EXPECT_EQ(a.maxValue, b.maxValue);
    EXPECT_EQ(a.signal, b.signal);
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(a.channels[c].base, b.channels[c].base) << "channel " << c;
        EXPECT_TRUE(a.channels[c].samples == b.channels[c].samples) << "samples of channel " << c;
    }
}

void expectSameRecord(const TraceRecord& expected, const TraceRecord& actual)
{
    expectSameCalls(expected.edited, actual.edited, "edited");
    expectSameCalls(expected.original, actual.original, "original");
    expectSameTraces(expected.traces, actual.traces, "traces");
    expectSameTraces(expected.rawTraces, actual.rawTraces, "rawTraces");
    EXPECT_EQ(expected.abif.dataBase, actual.abif.dataBase);
    EXPECT_EQ(expected.sampleName, actual.sampleName);
    EXPECT_EQ(expected.comment, actual.comment);
    EXPECT_EQ(expected.reversed, actual.reversed);
    EXPECT_EQ(expected.hasQuality, actual.hasQuality);
    EXPECT_EQ(expected.codeSet, actual.codeSet);
    EXPECT_EQ(expected.saveType, actual.saveType);
    EXPECT_EQ(expected.lane, actual.lane);
    EXPECT_EQ(expected.basecallStart, actual.basecallStart);
    EXPECT_EQ(expected.leftTrim, actual.leftTrim);
    EXPECT_EQ(expected.rightTrim, actual.rightTrim);
    EXPECT_EQ(expected.leftVector, actual.leftVector);
    EXPECT_EQ(expected.rightVector, actual.rightVector);
    EXPECT_EQ(expected.spacing, actual.spacing);
    EXPECT_EQ(expected.geneticCode, actual.geneticCode);
    EXPECT_TRUE(expected.runStart == actual.runStart) << "runStart";
    EXPECT_TRUE(expected.runStop == actual.runStop) << "runStop";
    EXPECT_EQ(expected.scfComments, actual.scfComments);
    EXPECT_EQ(expected.ztr.size(), actual.ztr.size());
    EXPECT_EQ(expected.sourceKind(), actual.sourceKind());
    expectSameEntryIndices(expected, actual);
}

void expectSameEntryIndices(const TraceRecord& expected, const TraceRecord& actual)
{
    auto same = [&](int32_t a, int32_t b, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(a < 0, b < 0);
        if (a < 0)
            return;
        const AbiEntry& ea = expected.abif.entries[size_t(a)];
        const AbiEntry& eb = actual.abif.entries[size_t(b)];
        EXPECT_EQ(entryKey(ea), entryKey(eb));
        EXPECT_EQ(entryData(expected.abif, a), entryData(actual.abif, b));
    };
    same(expected.instrumentEntry, actual.instrumentEntry, "instrumentEntry");
    same(expected.dyeEntry, actual.dyeEntry, "dyeEntry");
    same(expected.softwareEntry, actual.softwareEntry, "softwareEntry");
}

CBaseCalls makeCalls(const std::vector<int32_t>& positions)
{
    CBaseCalls calls;
    calls.resize(int32_t(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i) {
        calls.bases[i] = uint8_t("ACGT"[i % 4]);
        calls.positions[i] = positions[i];
        calls.quality[i] = uint8_t(20 + i % 30);
    }
    return calls;
}

CTraces makeTraces(int32_t points, int32_t scale)
{
    CTraces t;
    t.channelCount = 4;
    t.pointCount = points;
    for (size_t c = 0; c < 4; ++c) {
        t.channels[c].base = uint8_t("ACGT"[c]);
        t.channels[c].samples.resize(size_t(points));
        for (int32_t i = 0; i < points; ++i)
            t.channels[c].samples[size_t(i)] = (int32_t(c) * 37 + i * 11) % 900 * scale;
    }
    t.recomputeMax();
    return t;
}

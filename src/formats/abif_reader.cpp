#include "abif_reader.h"

#include "byte_order.h"
#include "quality.h"
#include "trace_record.h"
#include "letters.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

void readAbifChannels(CAbiRead& abif, CTraces& traces, int32_t firstNumber)
{
    traces.clear();
    int32_t found[4];
    int32_t count = 0;
    for (int32_t i = 0; i < 4; ++i) {
        int32_t index = abif.find("DATA", firstNumber + i);
        if (index >= 0)
            found[count++] = index;
    }
    traces.channelCount = count;
    int32_t points = 0;
    for (int32_t c = 0; c < count; ++c)
        points = std::max(points, abif.entries[size_t(found[c])].elementCount);
    traces.pointCount = points;
    for (int32_t c = 0; c < count; ++c) {
        auto samples = abif.values(found[c], points);
        samples.resize(size_t(points), 0);
        traces.channels[size_t(c)].samples = std::move(samples);
    }

    uint8_t letters[4] = {'G', 'A', 'T', 'C'};
    int32_t letterCount = 4;
    int32_t order = abif.find("FWO_", 1);
    if (order >= 0) {
        const AbiEntry& e = abif.entries[size_t(order)];
        if (e.elementType == abiLong && abif.dataAvailable(order) >= 4 && e.elementCount > 0) {
            std::memcpy(letters, abif.dataPointer(order), 4);
        } else {
            letterCount = abif.bytes(order, letters, 4);
        }
    }
    for (int32_t c = 0; c < count; ++c)
        traces.channels[size_t(c)].base = c < letterCount ? upperBase(letters[c]) : 0;
    traces.recomputeMax();

    int32_t signal = abif.find("S/N%", 1);
    if (signal >= 0) {
        auto values = abif.values(signal, 4);
        std::copy(values.begin(), values.end(), traces.signal.begin());
    }
}

void readAbifBaseCalls(CAbiRead& abif, CBaseCalls& calls, int32_t number)
{
    calls.clear();
    int32_t basesIndex = abif.find("PBAS", number);
    int32_t positionsIndex = abif.find("PLOC", number);
    int32_t qualityIndex = abif.find("PCON", number);
    if (basesIndex < 0 || positionsIndex < 0)
        return;

    // No more letters than the entry's bytes can hold, whatever its count says.
    const AbiEntry& e = abif.entries[size_t(basesIndex)];
    uint64_t room = e.elementType == abiPString ? 255 : abif.dataAvailable(basesIndex);
    int32_t n = int32_t(std::min<uint64_t>(uint64_t(std::max(e.elementCount, 0)), room));
    calls.resize(n);
    n = abif.bytes(basesIndex, calls.bases.data(), n);
    calls.resize(n);

    if (qualityIndex >= 0) {
        abif.bytes(qualityIndex, calls.quality.data(), n);
        uint8_t largest = n > 0 ? *std::max_element(calls.quality.begin(), calls.quality.end()) : 0;
        if (largest > 1 && largest >= 200)
            for (auto& q : calls.quality)
                q = phredFromProbability(q);
    }
    auto positions = abif.values(positionsIndex, n);
    std::copy(positions.begin(), positions.end(), calls.positions.begin());
}

RunDateTime readAbifRunDate(CAbiRead& abif, int32_t number)
{
    RunDateTime r;
    int32_t date = abif.find("RUND", number);
    if (date < 0 || abif.dataAvailable(date) < 4)
        return r;
    const uint8_t* d = abif.dataPointer(date);
    r.year = readBE16(d);
    r.day = d[3] & 0x1F;
    r.month = d[2] == 0 ? 0 : uint8_t(std::min(d[2] - 1, 11));
    int32_t time = abif.find("RUNT", number);
    if (time >= 0 && abif.dataAvailable(time) >= 4) {
        const uint8_t* t = abif.dataPointer(time);
        r.hour = t[0] & 0x1F;
        r.minute = t[1];
        r.second = t[2];
    }
    return r;
}

namespace {
QString nameFromFileName(const QString& fileName)
{
    QFileInfo info(fileName);
    QString suffix = info.suffix();
    if (suffix.compare(QLatin1String("ab1"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("abi"), Qt::CaseInsensitive) == 0)
        return info.completeBaseName();
    return info.fileName();
}

} // namespace

TrimPair readAbifClearRange(CAbiRead& abif)
{
    TrimPair trims;
    const int32_t clrg1 = abif.find("CLRG", 1);
    const int32_t clrg2 = abif.find("CLRG", 2);
    if (clrg1 >= 0 && clrg2 >= 0) {
        trims.left = abif.value(clrg1);
        trims.right = int32_t(trims.left + abif.value(clrg2));
        if (trims.right == 0)
            trims.right = -1;
    }
    return trims;
}

TrimPair readAbifCut(CAbiRead& abif)
{
    TrimPair trims;
    const auto v = abif.values(abif.find("CCut", 1), 2);
    if (v.size() > 0)
        trims.left = v[0];
    if (v.size() > 1)
        trims.right = v[1];
    return trims;
}

QString readAbifRecord(TraceRecord& r, const QString& fileName, const LoadOptions& options)
{
    CAbiRead& abif = r.abif;
    r.codeSet = 4;

    int32_t start = abif.find("ASPt", 1);
    if (start < 0)
        start = abif.find("PPOS", 1);
    r.basecallStart = abif.value(start);

    const TrimPair clearRange = readAbifClearRange(abif);

    r.comment = abif.wideText(abif.find("CMNT", 1));
    readAbifChannels(abif, r.traces, abif.dataBase);
    QString notice;
    if (abif.dataBase == 9) {
        readAbifChannels(abif, r.rawTraces, 1);
    } else {
        notice = QStringLiteral("The file %1 contains no processed chromatogram data. Raw data has been loaded "
                                "instead. The usual processing (eg. background removal, end trimming, basecalling) "
                                "was not performed on this data. Processing is normally done by your sequencing "
                                "facility.")
                     .arg(fileName);
    }
    r.lane = abif.value(abif.find("LANE", 1));

    readAbifBaseCalls(abif, r.edited, 1);
    r.hasQuality = r.edited.hasQualityValues();
    readAbifBaseCalls(abif, r.original, 2);
    if (r.edited.empty())
        r.edited = r.original;
    else if (r.original.empty())
        r.original = r.edited;

    int32_t revc = abif.find("RevC", 1);
    r.reversed = revc >= 0 && abif.value(revc) != 0;
    r.runStart = readAbifRunDate(abif, 1);
    r.runStop = readAbifRunDate(abif, 2);

    if (!options.ignoreName)
        r.sampleName = abif.wideText(abif.find("SMPL", 1));
    if (r.sampleName.isEmpty() || options.ignoreName)
        r.sampleName = nameFromFileName(fileName);
    r.spacing = abif.floatValue(abif.find("SPAC", 1));

    r.applyTrimIndices(clearRange.left, clearRange.right);
    const TrimPair cut = readAbifCut(abif);
    if (r.leftTrim == -1 && r.rightTrim == -1) {
        r.leftTrim = int32_t(cut.left);
        r.rightTrim = int32_t(cut.right);
    }

    r.instrumentEntry = abif.find("MCHN", 1);
    r.dyeEntry = abif.find("DySN", 1);
    if (r.dyeEntry < 0)
        r.dyeEntry = abif.find("PDMF", 1);
    r.softwareEntry = abif.find("SVER", 2);
    if (r.softwareEntry < 0)
        r.softwareEntry = abif.find("SVER", 1);
    r.saveType = 1;
    return notice;
}

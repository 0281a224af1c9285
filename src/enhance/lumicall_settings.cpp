#include "lumicall_settings.h"

#include <QtEndian>

namespace {

// The numbers and flags of each record in the order of its block.
using BasicNumber = int32_t LumicallSettings::*;
using BasicFlag = bool LumicallSettings::*;
using AdvancedNumber = int32_t LumicallAdvancedSettings::*;
using AdvancedFlag = bool LumicallAdvancedSettings::*;

constexpr std::array<BasicNumber, 11> basicNumbers {
    &LumicallSettings::nThreshold,  &LumicallSettings::mixedPeak,   &LumicallSettings::fuseTrace,
    &LumicallSettings::fuseBasecall, &LumicallSettings::qAvgValue,  &LumicallSettings::qAvgWindow,
    &LumicallSettings::nTrimBases,  &LumicallSettings::nTrimWindow, &LumicallSettings::qCountValue,
    &LumicallSettings::qCountBases, &LumicallSettings::qCountWindow};
constexpr std::array<BasicFlag, 4> basicFlags {&LumicallSettings::trueProfile, &LumicallSettings::skipShortTraces,
                                               &LumicallSettings::trim3EndOnly, &LumicallSettings::cleanBaseline};
constexpr qsizetype basicFlagsOffset = 44;
constexpr qsizetype basicReservedOffset = 48;

constexpr std::array<AdvancedNumber, 9> advancedNumbers {
    &LumicallAdvancedSettings::goodBaseImprovement, &LumicallAdvancedSettings::goodQuality,
    &LumicallAdvancedSettings::skipShortPcr,        &LumicallAdvancedSettings::clearStart,
    &LumicallAdvancedSettings::clearEnd,            &LumicallAdvancedSettings::smoothLevel,
    &LumicallAdvancedSettings::smoothBase,          &LumicallAdvancedSettings::secondaryNoisePeaks,
    &LumicallAdvancedSettings::extraBaseline};
constexpr std::array<AdvancedFlag, 11> advancedFlags {
    &LumicallAdvancedSettings::forceProcessing,     &LumicallAdvancedSettings::trimImprovedOnly,
    &LumicallAdvancedSettings::stealthMode,         &LumicallAdvancedSettings::noiseRawData,
    &LumicallAdvancedSettings::noPeakResolution,    &LumicallAdvancedSettings::simpleMixedBasecall,
    &LumicallAdvancedSettings::extraNormalization,  &LumicallAdvancedSettings::inputOverwrite,
    &LumicallAdvancedSettings::useEditedBasecalls,  &LumicallAdvancedSettings::setAbiLimits,
    &LumicallAdvancedSettings::encryptUploads};
constexpr qsizetype advancedFlagsOffset = 40;

// Upper limits of the basic numbers, in block order. The comparison is
// unsigned, so a negative stored value fails as well.
constexpr std::array<uint32_t, 11> basicLimits {99, 102, 999, 300, 99, 2000, 2000, 2000, 99, 2000, 2000};

bool atMost(int32_t value, uint32_t limit)
{
    return static_cast<uint32_t>(value) <= limit;
}

template <typename Record, std::size_t numberCount, std::size_t flagCount>
QByteArray encode(const Record& record, const std::array<int32_t Record::*, numberCount>& numbers,
                  const std::array<bool Record::*, flagCount>& flags, qsizetype flagsOffset)
{
    QByteArray block(lumicallBlockSize, '\0');
    auto* bytes = reinterpret_cast<uchar*>(block.data());
    for (std::size_t i = 0; i < numberCount; ++i)
        qToLittleEndian<int32_t>(record.*numbers[i], bytes + 4 * i);
    for (std::size_t i = 0; i < flagCount; ++i)
        bytes[flagsOffset + static_cast<qsizetype>(i)] = record.*flags[i] ? 1 : 0;
    return block;
}

// The caller has checked that block holds lumicallBlockSize bytes.
template <typename Record, std::size_t numberCount, std::size_t flagCount>
void decode(const QByteArray& block, Record& record, const std::array<int32_t Record::*, numberCount>& numbers,
            const std::array<bool Record::*, flagCount>& flags, qsizetype flagsOffset)
{
    const auto* bytes = reinterpret_cast<const uchar*>(block.constData());
    for (std::size_t i = 0; i < numberCount; ++i)
        record.*numbers[i] = qFromLittleEndian<int32_t>(bytes + 4 * i);
    for (std::size_t i = 0; i < flagCount; ++i)
        record.*flags[i] = bytes[flagsOffset + static_cast<qsizetype>(i)] != 0;
}

} // namespace

void resetLumicallSettings(LumicallSettings& settings)
{
    LumicallSettings defaults;
    defaults.lastDir = settings.lastDir;
    defaults.outputDir = settings.outputDir;
    defaults.reserved = settings.reserved;
    settings = defaults;
}

void resetLumicallAdvancedSettings(LumicallAdvancedSettings& settings)
{
    settings = LumicallAdvancedSettings();
}

bool withinLoadLimits(const LumicallSettings& settings)
{
    for (std::size_t i = 0; i < basicNumbers.size(); ++i)
        if (!atMost(settings.*basicNumbers[i], basicLimits[i]))
            return false;
    return true;
}

bool withinLoadLimits(const LumicallAdvancedSettings& s)
{
    return s.goodBaseImprovement >= -999 && s.goodBaseImprovement <= 999 && atMost(s.goodQuality, 99) &&
           atMost(s.skipShortPcr, 2000) && atMost(s.clearStart, 2000) && atMost(s.clearEnd, 2000) &&
           s.smoothLevel >= 1 && atMost(s.smoothLevel, 9) && atMost(s.smoothBase, 2000) &&
           atMost(s.secondaryNoisePeaks, 99) && atMost(s.extraBaseline, 99);
}

QByteArray optionsBlock(const LumicallSettings& settings)
{
    QByteArray block = encode(settings, basicNumbers, basicFlags, basicFlagsOffset);
    for (std::size_t i = 0; i < settings.reserved.size(); ++i)
        block[basicReservedOffset + static_cast<qsizetype>(i)] = static_cast<char>(settings.reserved[i]);
    return block;
}

QByteArray advancedOptionsBlock(const LumicallAdvancedSettings& settings)
{
    return encode(settings, advancedNumbers, advancedFlags, advancedFlagsOffset);
}

void applyOptionsBlock(const QByteArray& block, LumicallSettings& settings)
{
    if (block.size() != lumicallBlockSize)
        return;
    decode(block, settings, basicNumbers, basicFlags, basicFlagsOffset);
    for (std::size_t i = 0; i < settings.reserved.size(); ++i)
        settings.reserved[i] = static_cast<uint8_t>(block[basicReservedOffset + static_cast<qsizetype>(i)]);
    if (!withinLoadLimits(settings))
        resetLumicallSettings(settings);
}

void applyAdvancedOptionsBlock(const QByteArray& block, LumicallAdvancedSettings& settings)
{
    if (block.size() != lumicallBlockSize)
        return;
    decode(block, settings, advancedNumbers, advancedFlags, advancedFlagsOffset);
    if (!withinLoadLimits(settings))
        resetLumicallAdvancedSettings(settings);
}

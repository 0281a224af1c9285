#pragma once
// The user's choices for Lumicall jobs. The numbers and flags of each record
// travel as one 52-byte little-endian block: that is what the settings store
// keeps, and what load checks and reset work on.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

struct LumicallSettings {
    QString lastDir;                                       // at most lumicallFolderMaxLength
    QString outputDir;                                     // at most lumicallFolderMaxLength
    QString traceOutputText = QStringLiteral("ab1");
    QString seqOutputText = QStringLiteral("no seq");
    QString phdOutputText = QStringLiteral("no phd");
    QString basecallerText = QStringLiteral("lumicall/kb");
    int32_t nThreshold = 5;
    int32_t mixedPeak = 0;
    int32_t fuseTrace = 1;
    int32_t fuseBasecall = 0;
    int32_t qAvgValue = 12;
    int32_t qAvgWindow = 20;
    int32_t nTrimBases = 0;
    int32_t nTrimWindow = 20;
    int32_t qCountValue = 0;
    int32_t qCountBases = 0;
    int32_t qCountWindow = 20;
    bool trueProfile = false;
    bool skipShortTraces = false;
    bool trim3EndOnly = true;
    bool cleanBaseline = true;
    // The block's last four bytes: kept as read so a later version's use of
    // them survives a save by this one.
    std::array<uint8_t, 4> reserved {};
};

struct LumicallAdvancedSettings {
    QString signalStartText = QStringLiteral("auto");
    int32_t goodBaseImprovement = -20;
    int32_t goodQuality = 20;
    int32_t skipShortPcr = 700;
    int32_t clearStart = 0;
    int32_t clearEnd = 0;
    int32_t smoothLevel = 2;
    int32_t smoothBase = 1000;
    int32_t secondaryNoisePeaks = 0;
    int32_t extraBaseline = 7;
    bool forceProcessing = false;
    bool trimImprovedOnly = false;
    bool stealthMode = false;
    bool noiseRawData = false;
    bool noPeakResolution = false;
    bool simpleMixedBasecall = false;
    bool extraNormalization = false;
    bool inputOverwrite = false;
    bool useEditedBasecalls = false;
    bool setAbiLimits = false;
    bool encryptUploads = false;
};

constexpr qsizetype lumicallFolderMaxLength = 259;
constexpr qsizetype lumicallBlockSize = 52;

// Back to the defaults; the folders and the reserved bytes stay.
void resetLumicallSettings(LumicallSettings& settings);
void resetLumicallAdvancedSettings(LumicallAdvancedSettings& settings);

// Whether every number lies in the range a stored block may hold.
bool withinLoadLimits(const LumicallSettings& settings);
bool withinLoadLimits(const LumicallAdvancedSettings& settings);

QByteArray optionsBlock(const LumicallSettings& settings);
QByteArray advancedOptionsBlock(const LumicallAdvancedSettings& settings);

// Takes the numbers and flags of a stored block. A block of another length
// is ignored; one with a number out of its limits resets the whole record.
void applyOptionsBlock(const QByteArray& block, LumicallSettings& settings);
void applyAdvancedOptionsBlock(const QByteArray& block, LumicallAdvancedSettings& settings);

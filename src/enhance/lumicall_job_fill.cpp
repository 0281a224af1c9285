/*
 * Copies the basic and advanced Lumicall settings into a job block in four passes: plain numbers,
 * booleans as 0 or 1, choice texts as codes from the choice tables, and connection texts through
 * copyJobText, which truncates them to the field size. fillJobBlock then sets four more fields to
 * fixed values.
 */
#include "lumicall_job_fill.h"

#include "lumicall_choices.h"

#include <algorithm>

namespace {

// These are the codes forced on a single-file job. They equal the codes of "no seq", "no phd" and
// "ab1" in the choice tables.
constexpr int32_t noSequenceFile = 7;
constexpr int32_t noPhdFile = 1;
constexpr int32_t abifTraceOnly = 1;

int32_t flag(bool value)
{
    return value ? 1 : 0;
}

void fillNumbers(LumicallJobBlock& block, const LumicallSettings& b, const LumicallAdvancedSettings& a)
{
    block.goodQuality = a.goodQuality;
    block.mixedPeak = b.mixedPeak;
    block.goodBaseImprovement = a.goodBaseImprovement;
    block.fuseTrace = b.fuseTrace;
    block.fuseBasecall = b.fuseBasecall;
    block.nThreshold = b.nThreshold;
    block.skipShortPcr = a.skipShortPcr;
    block.smoothLevel = a.smoothLevel;
    block.smoothBase = a.smoothBase;
    block.clearStart = a.clearStart;
    block.clearEnd = a.clearEnd;
    block.qCountBases = b.qCountBases;
    block.qCountWindow = b.qCountWindow;
    block.qCountValue = b.qCountValue;
    block.nTrimBases = b.nTrimBases;
    block.nTrimWindow = b.nTrimWindow;
    block.qAvgWindow = b.qAvgWindow;
    block.qAvgValue = b.qAvgValue;
    block.secondaryNoisePeaks = a.secondaryNoisePeaks;
    block.extraBaseline = a.extraBaseline;
}

void fillFlags(LumicallJobBlock& block, const LumicallSettings& b, const LumicallAdvancedSettings& a)
{
    block.forceProcessing = flag(a.forceProcessing);
    block.skipShortTraces = flag(b.skipShortTraces);
    block.trueProfile = flag(b.trueProfile);
    block.stealthMode = flag(a.stealthMode);
    block.noiseRawData = flag(a.noiseRawData);
    block.noPeakResolution = flag(a.noPeakResolution);
    block.cleanBaseline = flag(b.cleanBaseline);
    block.extraNormalization = flag(a.extraNormalization);
    block.useEditedBasecalls = flag(a.useEditedBasecalls);
    block.inputOverwrite = flag(a.inputOverwrite);
    block.simpleMixedBasecall = flag(a.simpleMixedBasecall);
    block.encryptUploads = flag(a.encryptUploads);
    block.setAbiLimits = flag(a.setAbiLimits);
    // Two settings are stored inverted: trimImprovedOnly and trim3EndOnly become trimAllTraces and
    // trimBothEnds, so a true setting sends 0.
    block.trimAllTraces = flag(!a.trimImprovedOnly);
    block.trimBothEnds = flag(!b.trim3EndOnly);
    // N trimming counts as active only when its base count is positive. A count of 0 sends
    // nTrimActive 0, while nTrimBases itself still goes through fillNumbers.
    block.nTrimActive = flag(b.nTrimBases > 0);
}

void fillChoices(LumicallJobBlock& block, bool singleFile, const LumicallSettings& b,
                 const LumicallAdvancedSettings& a)
{
    // Signal start and basecaller come from the settings even for a single-file job. An unknown
    // text takes the table's first code.
    block.signalStart = lookUpChoice(a.signalStartText, signalStartChoices());
    block.basecaller = lookUpChoice(b.basecallerText, basecallerChoices());
    block.seqOutput = singleFile ? noSequenceFile : lookUpChoice(b.seqOutputText, seqOutputChoices());
    block.phdOutput = singleFile ? noPhdFile : lookUpChoice(b.phdOutputText, phdOutputChoices());
    block.traceOutput = singleFile ? abifTraceOnly : lookUpChoice(b.traceOutputText, traceOutputChoices());
}

void fillConnection(LumicallJobBlock& block, const LumicallConnection& connection)
{
    copyJobText(block.proxyServer, connection.proxyServer);
    copyJobText(block.proxyUser, connection.proxyUser);
    copyJobText(block.proxyPassword, connection.proxyPassword);
    block.proxyPort = connection.proxyPort;
    copyJobText(block.accountCode, connection.accountCode);
}

} // namespace

void fillJobBlock(LumicallJobBlock& block, bool singleFile, const LumicallSettings& basic,
                  const LumicallAdvancedSettings& advanced, const LumicallConnection& connection)
{
    fillNumbers(block, basic, advanced);
    fillFlags(block, basic, advanced);
    fillChoices(block, singleFile, basic, advanced);
    fillConnection(block, connection);
    // These four fields get the same values whatever the settings hold, and resultCode starts at
    // 0.
    block.fallbackAllowed = 1;
    block.retryFiles = 1;
    block.noLogHeader = 0;
    block.resultCode = 0;
}

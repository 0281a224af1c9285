/*
 * Tests fillJobBlock, which copies the basic and advanced settings and the connection details into
 * the job block the library reads. Each test starts from a block whose bytes are all 0x5a, fills
 * it and reads fields back. Numbers mirror their settings, flags become 1 or 0 and text choices
 * become codes. A single-file job overrides the outputs, long texts are cut, and the path and name
 * fields keep their old bytes.
 */
#include "enhance/lumicall_job_fill.h"

#include <QString>
#include <cstring>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads up to the first zero code unit, so it relies on the filled field being terminated.
QString textOf(const LmChar* field)
{
    return QString::fromUtf16(field);
}

// Every number and flag different from its default and from the others, so
// a field filled from the wrong setting shows.
LumicallSettings distinctBasic()
{
    LumicallSettings b;
    // These texts give the codes checked below: "ab1+scf" becomes traceOutput 2, "fasta+qual"
    // seqOutput 4, "phd" phdOutput 0 and "RelTrace" basecaller 4.
    b.traceOutputText = u"ab1+scf"_s;
    b.seqOutputText = u"fasta+qual"_s;
    b.phdOutputText = u"phd"_s;
    b.basecallerText = u"RelTrace"_s;
    b.nThreshold = 11;
    b.mixedPeak = 12;
    b.fuseTrace = 13;
    b.fuseBasecall = 14;
    b.qAvgValue = 15;
    b.qAvgWindow = 16;
    b.nTrimBases = 17;
    b.nTrimWindow = 18;
    b.qCountValue = 19;
    b.qCountBases = 20;
    b.qCountWindow = 21;
    b.trueProfile = true;
    b.skipShortTraces = true;
    // Both are opposite to their defaults: trim3EndOnly false gives trimBothEnds 1, and
    // cleanBaseline false gives 0 where the defaults give 1.
    b.trim3EndOnly = false;
    b.cleanBaseline = false;
    return b;
}

LumicallAdvancedSettings distinctAdvanced()
{
    LumicallAdvancedSettings a;
    // "second" becomes signalStart 2 in the block.
    a.signalStartText = u"second"_s;
    // Negative, so a sign lost on the way would show.
    a.goodBaseImprovement = -31;
    a.goodQuality = 32;
    a.skipShortPcr = 33;
    a.clearStart = 34;
    a.clearEnd = 35;
    a.smoothLevel = 6;
    a.smoothBase = 37;
    a.secondaryNoisePeaks = 38;
    a.extraBaseline = 39;
    a.forceProcessing = true;
    a.stealthMode = true;
    a.noPeakResolution = true;
    a.extraNormalization = true;
    a.inputOverwrite = true;
    a.encryptUploads = true;
    // Turns trimAllTraces from its default of 1 to 0.
    a.trimImprovedOnly = true;
    return a;
}

LumicallConnection connection()
{
    // In order: proxy server, port, user, password and account code, as the text test below
    // confirms.
    return {u"proxy.example"_s, 8080, u"user"_s, u"secret"_s, u"ACCOUNT-FROM-CONFIG"_s};
}

// A block with every byte set, so a field left alone shows.
LumicallJobBlock dirtyBlock()
{
    LumicallJobBlock block;
    // Each int32 field then holds 0x5a5a5a5a and each text unit 0x5a5a, values that no expected
    // result uses, so a field fillJobBlock skips fails its check.
    std::memset(&block, 0x5a, sizeof block);
    return block;
}

TEST(LumicallJobFill, NumbersComeFromTheSettingsOfTheSameName)
{
    LumicallJobBlock block = dirtyBlock();
    // false makes this a batch job, so the outputs come from the settings rather than from the
    // single-file override.
    fillJobBlock(block, false, distinctBasic(), distinctAdvanced(), connection());
    // Pairs of block value and expected value; the loop prints the index because a pair element
    // cannot name its field.
    const std::pair<int32_t, int32_t> fields[] = {
        {block.nThreshold, 11},     {block.mixedPeak, 12},      {block.fuseTrace, 13},
        {block.fuseBasecall, 14},   {block.qAvgValue, 15},      {block.qAvgWindow, 16},
        {block.nTrimBases, 17},     {block.nTrimWindow, 18},    {block.qCountValue, 19},
        {block.qCountBases, 20},    {block.qCountWindow, 21},   {block.goodBaseImprovement, -31},
        {block.goodQuality, 32},    {block.skipShortPcr, 33},   {block.clearStart, 34},
        {block.clearEnd, 35},       {block.smoothLevel, 6},     {block.smoothBase, 37},
        {block.secondaryNoisePeaks, 38}, {block.extraBaseline, 39}};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
}

TEST(LumicallJobFill, FlagsChoicesAndFixedValues)
{
    LumicallJobBlock block = dirtyBlock();
    fillJobBlock(block, false, distinctBasic(), distinctAdvanced(), connection());
    // Besides the flags taken from the settings, this holds fields that neither settings object
    // sets, such as useEditedBasecalls, fallbackAllowed, retryFiles and resultCode, which must
    // still come out with these values.
    const std::pair<int32_t, int32_t> fields[] = {
        {block.trueProfile, 1},       {block.skipShortTraces, 1},    {block.cleanBaseline, 0},
        {block.forceProcessing, 1},   {block.stealthMode, 1},        {block.noiseRawData, 0},
        {block.noPeakResolution, 1},  {block.extraNormalization, 1}, {block.useEditedBasecalls, 0},
        {block.inputOverwrite, 1},    {block.simpleMixedBasecall, 0}, {block.encryptUploads, 1},
        {block.setAbiLimits, 0},      {block.trimAllTraces, 0},      {block.trimBothEnds, 1},
        {block.nTrimActive, 1},       {block.signalStart, 2},        {block.basecaller, 4},
        {block.seqOutput, 4},         {block.phdOutput, 0},          {block.traceOutput, 2},
        {block.fallbackAllowed, 1},   {block.retryFiles, 1},         {block.noLogHeader, 0},
        {block.resultCode, 0},        {block.proxyPort, 8080}};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
}

TEST(LumicallJobFill, DefaultsTrimOneEndAllTracesWithoutNTrim)
{
    LumicallJobBlock block = dirtyBlock();
    // Default-constructed settings and an empty connection; an empty proxy server must still come
    // out as an empty, terminated text.
    fillJobBlock(block, false, {}, {}, {});
    EXPECT_EQ(block.trimAllTraces, 1);
    EXPECT_EQ(block.trimBothEnds, 0);
    EXPECT_EQ(block.nTrimActive, 0);
    EXPECT_EQ(block.basecaller, 3);
    EXPECT_EQ(block.seqOutput, 7);
    EXPECT_EQ(block.cleanBaseline, 1);
    EXPECT_EQ(textOf(block.proxyServer), QString());
}

TEST(LumicallJobFill, SingleFileAsksForAnAbifTraceOnly)
{
    LumicallJobBlock block = dirtyBlock();
    // With singleFile true the codes become seqOutput 7, phdOutput 1 and traceOutput 1, overriding
    // the 4, 0 and 2 that the same settings give in a batch.
    fillJobBlock(block, true, distinctBasic(), distinctAdvanced(), connection());
    EXPECT_EQ(block.seqOutput, 7);
    EXPECT_EQ(block.phdOutput, 1);
    EXPECT_EQ(block.traceOutput, 1);
}

TEST(LumicallJobFill, TextsAndAccountCode)
{
    LumicallJobBlock block = dirtyBlock();
    fillJobBlock(block, false, {}, {}, connection());
    EXPECT_EQ(textOf(block.proxyServer), u"proxy.example"_s);
    EXPECT_EQ(textOf(block.proxyUser), u"user"_s);
    EXPECT_EQ(textOf(block.proxyPassword), u"secret"_s);
    EXPECT_EQ(textOf(block.accountCode), u"ACCOUNT-FROM-CONFIG"_s);
}

TEST(LumicallJobFill, LongTextsAreCutToTheirFields)
{
    LumicallConnection longTexts = connection();
    // The 40-character account code keeps 19 characters, and the 400-character server keeps 259.
    longTexts.accountCode = QString(40, u'A');
    longTexts.proxyServer = QString(400, u'p');
    LumicallJobBlock block = dirtyBlock();
    fillJobBlock(block, false, {}, {}, longTexts);
    EXPECT_EQ(textOf(block.accountCode), QString(19, u'A'));
    EXPECT_EQ(textOf(block.proxyServer), QString(259, u'p'));
}

TEST(LumicallJobFill, FrontEndAndLibraryFieldsAreLeftAlone)
{
    LumicallJobBlock block = dirtyBlock();
    fillJobBlock(block, false, distinctBasic(), distinctAdvanced(), connection());
    // A fresh dirty block gives the byte pattern to compare against; inputPath, outputFolder and
    // jobName must still hold it after the fill.
    const LumicallJobBlock untouched = dirtyBlock();
    EXPECT_EQ(std::memcmp(block.inputPath, untouched.inputPath, sizeof block.inputPath), 0);
    EXPECT_EQ(std::memcmp(block.outputFolder, untouched.outputFolder, sizeof block.outputFolder), 0);
    EXPECT_EQ(std::memcmp(block.jobName, untouched.jobName, sizeof block.jobName), 0);
}

} // namespace

/*
 * lumiproc: runs one remote Lumicall enhancement job per call.
 *
 * The caller zero-fills a LumicallJobBlock, sets the fields it owns, seals
 * the block with the shared sealing module and passes the sealed bytes in a
 * JobRecord. lmRemoteRun returns a newly allocated result line (UTF-16, zero
 * terminated) that must be released with lmRemoteFree, or null when the
 * sealed bytes cannot be opened.
 *
 * This header is plain C11 as well as C++: the block is a binary interface
 * and its layout is checked below at compile time in both languages.
 */
#ifndef LUMIPROC_H
#define LUMIPROC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
typedef char16_t LmChar;
#define LM_STATIC_ASSERT(cond, text) static_assert(cond, text)
#else
typedef uint16_t LmChar; /* same size and representation as char16_t */
#define LM_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#endif

#if defined(LUMIPROC_BUILDING)
#define LUMIPROC_API __attribute__((visibility("default")))
#else
#define LUMIPROC_API
#endif

/* Text fields: a 520-byte field holds at most 259 characters and a zero. */
#define LM_LONG_TEXT 260
#define LM_SHORT_TEXT 20

#ifdef __cplusplus
extern "C" {
#endif

typedef struct JobRecord {
    const uint8_t* data; /* the sealed bytes, null when sealing failed */
    uint32_t size;       /* their number, 0 when sealing failed */
} JobRecord;

/* 7120 bytes, little-endian. Work areas are the library's; the caller leaves
 * them zero. */
typedef struct LumicallJobBlock {
    LmChar workFilePath[LM_LONG_TEXT];    /* library */
    LmChar optionString[LM_LONG_TEXT];    /* library */
    LmChar workFolder[LM_LONG_TEXT];      /* library */
    LmChar archivePath[LM_LONG_TEXT];     /* library */
    LmChar logPath[LM_LONG_TEXT];         /* library */
    LmChar resultLine[LM_LONG_TEXT];      /* library */
    LmChar inputPath[LM_LONG_TEXT];       /* caller: the trace to enhance */
    LmChar outputTracePath[LM_LONG_TEXT]; /* library */
    LmChar outputFolder[LM_LONG_TEXT];    /* caller: receives outputs and log */
    LmChar inputFileName[LM_LONG_TEXT];   /* library */
    LmChar proxyServer[LM_LONG_TEXT];     /* caller: empty for a direct connection */
    LmChar proxyUser[LM_LONG_TEXT];       /* caller */
    LmChar proxyPassword[LM_LONG_TEXT];   /* caller */
    LmChar jobName[LM_SHORT_TEXT];        /* library */
    LmChar accountCode[LM_SHORT_TEXT];    /* caller */
    uint8_t reserved6840[32];
    int32_t goodQuality;
    int32_t mixedPeak;
    int32_t goodBaseImprovement;
    int32_t forceProcessing;
    int32_t fuseTrace;
    int32_t fuseBasecall;
    int32_t nThreshold;
    int32_t skipShortPcr;
    int32_t smoothLevel;
    int32_t smoothBase;
    int32_t signalStart;
    int32_t skipShortTraces;
    uint8_t reserved6920[12];
    int32_t noLogHeader;
    uint8_t reserved6936[4];
    int32_t clearStart;
    int32_t clearEnd;
    uint8_t reserved6948[4];
    int32_t qCountBases;
    int32_t qCountWindow;
    int32_t qCountValue;
    int32_t nTrimActive;
    int32_t nTrimBases;
    int32_t nTrimWindow;
    uint8_t reserved6976[4];
    int32_t qAvgWindow;
    int32_t qAvgValue;
    uint8_t reserved6988[4];
    int32_t trueProfile;
    int32_t trimAllTraces;
    int32_t stealthMode;
    int32_t noiseRawData;
    int32_t noPeakResolution;
    int32_t proxyPort;
    uint8_t reserved7016[4];
    int32_t retryFiles; /* library */
    int32_t cleanBaseline;
    int32_t extraNormalization;
    int32_t useEditedBasecalls;
    int32_t trimBothEnds;
    int32_t inputOverwrite;
    int32_t simpleMixedBasecall;
    int32_t encryptUploads;
    int32_t secondaryNoisePeaks;
    int32_t extraBaseline;
    int32_t setAbiLimits;
    int32_t fallbackAllowed;
    uint8_t reserved7068[12];
    int32_t seqOutput;
    int32_t phdOutput;
    int32_t traceOutput;
    int32_t basecaller;
    int32_t resultCode; /* caller 0, then library */
    uint8_t reserved7100[20];
} LumicallJobBlock;

/* Runs one job. Returns the result line or null; never throws. */
LUMIPROC_API LmChar* lmRemoteRun(const JobRecord* record);
/* Releases a text returned by lmRemoteRun; null is ignored. */
LUMIPROC_API void lmRemoteFree(LmChar* text);

#ifdef __cplusplus
}
#endif

#define LM_CHECK_OFFSET(field, offset) \
    LM_STATIC_ASSERT(offsetof(LumicallJobBlock, field) == (offset), #field " must be at " #offset)

LM_STATIC_ASSERT(sizeof(LmChar) == 2, "UTF-16 code units");
LM_STATIC_ASSERT(sizeof(LumicallJobBlock) == 7120, "the job block is 7120 bytes");
LM_CHECK_OFFSET(workFilePath, 0);
LM_CHECK_OFFSET(optionString, 520);
LM_CHECK_OFFSET(workFolder, 1040);
LM_CHECK_OFFSET(archivePath, 1560);
LM_CHECK_OFFSET(logPath, 2080);
LM_CHECK_OFFSET(resultLine, 2600);
LM_CHECK_OFFSET(inputPath, 3120);
LM_CHECK_OFFSET(outputTracePath, 3640);
LM_CHECK_OFFSET(outputFolder, 4160);
LM_CHECK_OFFSET(inputFileName, 4680);
LM_CHECK_OFFSET(proxyServer, 5200);
LM_CHECK_OFFSET(proxyUser, 5720);
LM_CHECK_OFFSET(proxyPassword, 6240);
LM_CHECK_OFFSET(jobName, 6760);
LM_CHECK_OFFSET(accountCode, 6800);
LM_CHECK_OFFSET(reserved6840, 6840);
LM_CHECK_OFFSET(goodQuality, 6872);
LM_CHECK_OFFSET(mixedPeak, 6876);
LM_CHECK_OFFSET(goodBaseImprovement, 6880);
LM_CHECK_OFFSET(forceProcessing, 6884);
LM_CHECK_OFFSET(fuseTrace, 6888);
LM_CHECK_OFFSET(fuseBasecall, 6892);
LM_CHECK_OFFSET(nThreshold, 6896);
LM_CHECK_OFFSET(skipShortPcr, 6900);
LM_CHECK_OFFSET(smoothLevel, 6904);
LM_CHECK_OFFSET(smoothBase, 6908);
LM_CHECK_OFFSET(signalStart, 6912);
LM_CHECK_OFFSET(skipShortTraces, 6916);
LM_CHECK_OFFSET(reserved6920, 6920);
LM_CHECK_OFFSET(noLogHeader, 6932);
LM_CHECK_OFFSET(reserved6936, 6936);
LM_CHECK_OFFSET(clearStart, 6940);
LM_CHECK_OFFSET(clearEnd, 6944);
LM_CHECK_OFFSET(reserved6948, 6948);
LM_CHECK_OFFSET(qCountBases, 6952);
LM_CHECK_OFFSET(qCountWindow, 6956);
LM_CHECK_OFFSET(qCountValue, 6960);
LM_CHECK_OFFSET(nTrimActive, 6964);
LM_CHECK_OFFSET(nTrimBases, 6968);
LM_CHECK_OFFSET(nTrimWindow, 6972);
LM_CHECK_OFFSET(reserved6976, 6976);
LM_CHECK_OFFSET(qAvgWindow, 6980);
LM_CHECK_OFFSET(qAvgValue, 6984);
LM_CHECK_OFFSET(reserved6988, 6988);
LM_CHECK_OFFSET(trueProfile, 6992);
LM_CHECK_OFFSET(trimAllTraces, 6996);
LM_CHECK_OFFSET(stealthMode, 7000);
LM_CHECK_OFFSET(noiseRawData, 7004);
LM_CHECK_OFFSET(noPeakResolution, 7008);
LM_CHECK_OFFSET(proxyPort, 7012);
LM_CHECK_OFFSET(reserved7016, 7016);
LM_CHECK_OFFSET(retryFiles, 7020);
LM_CHECK_OFFSET(cleanBaseline, 7024);
LM_CHECK_OFFSET(extraNormalization, 7028);
LM_CHECK_OFFSET(useEditedBasecalls, 7032);
LM_CHECK_OFFSET(trimBothEnds, 7036);
LM_CHECK_OFFSET(inputOverwrite, 7040);
LM_CHECK_OFFSET(simpleMixedBasecall, 7044);
LM_CHECK_OFFSET(encryptUploads, 7048);
LM_CHECK_OFFSET(secondaryNoisePeaks, 7052);
LM_CHECK_OFFSET(extraBaseline, 7056);
LM_CHECK_OFFSET(setAbiLimits, 7060);
LM_CHECK_OFFSET(fallbackAllowed, 7064);
LM_CHECK_OFFSET(reserved7068, 7068);
LM_CHECK_OFFSET(seqOutput, 7080);
LM_CHECK_OFFSET(phdOutput, 7084);
LM_CHECK_OFFSET(traceOutput, 7088);
LM_CHECK_OFFSET(basecaller, 7092);
LM_CHECK_OFFSET(resultCode, 7096);
LM_CHECK_OFFSET(reserved7100, 7100);

#undef LM_CHECK_OFFSET

#endif /* LUMIPROC_H */

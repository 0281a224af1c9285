#pragma once
// Everything the document holds of one chromatogram.

#include "abif_read.h"
#include "base_calls.h"
#include "run_date_time.h"
#include "traces.h"
#include "ztr_chunks.h"

#include <QByteArray>
#include <QString>

enum class SourceKind { abif, scf, ztr };

struct TraceRecord {
    CAbiRead abif;
    CZtrChunks ztr;
    QByteArray scfComments;
    CBaseCalls edited;
    CBaseCalls original;
    CTraces traces;
    CTraces rawTraces;
    QString sampleName;
    QString comment;
    bool reversed = false;
    bool hasQuality = false;
    int32_t codeSet = 2;
    int32_t saveType = 1; // 1 ABIF, 2 SCF
    int32_t lane = -1;
    int32_t basecallStart = -1;
    int32_t instrumentEntry = -1;
    int32_t dyeEntry = -1;
    int32_t softwareEntry = -1;
    int32_t leftTrim = -1;
    int32_t rightTrim = -1;
    int32_t leftVector = -1;
    int32_t rightVector = -1;
    float spacing = 0.0f;
    int32_t geneticCode = 0;
    RunDateTime runStart;
    RunDateTime runStop;

    // Back to the defaults of a new document; the genetic code is the caller's.
    void clear(int32_t defaultGeneticCode = 0);
    SourceKind sourceKind() const;
    bool isEmpty() const;
    // Shows the trace from the other strand: calls, curves and trims mirrored.
    void reverseComplement();
    // Trims that a file gives as base indices: left k (0 < k < n) and right
    // r (0 <= r < n) become sample positions between peaks, clearing the
    // vector marks; left 0 and indices outside the calls set no trim.
    void applyTrimIndices(int64_t left, int64_t right);
};

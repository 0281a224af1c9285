#pragma once
// What the file information dialog shows of a document, and how the
// dialog's edits reach the document. Kept apart from the widgets so that
// the texts can be checked without a display.

#include <QByteArray>
#include <QString>
#include <cstdint>

class CBaseCalls;
class CTraceFile;
class CVectorSeqs;
struct TraceRecord;

struct TraceInfoTexts {
    // SCF documents get the larger dialog with the "Other Information" box.
    bool fromScf = false;
    QString sample;
    QString file;
    QString instrument;
    QString dyeSet;
    QString analysis;
    QString lane;
    QString runStarted;
    QString runEnded;
    QString signal;
    QString spacing;
    QString basecallStart;
    QString length;
    QString leftVector;
    QString rightVector;
    QString comment;
    QString otherInformation;
};

TraceInfoTexts traceInfoTexts(const TraceRecord& record, const QString& path, const CVectorSeqs& library);

// 100 * GC / (AT + GC) in whole percent over the upper-cased letters; the
// ambiguity letters W and S count with their pairs, U with A and T.
int32_t gcPercent(const CBaseCalls& calls);

// The SCF comment lines that the dialog's other fields do not show, each
// ended by CR LF.
QString otherCommentLines(const QByteArray& comments);

// The dialog's OK: the document takes a sample name or comment that
// differs, is marked modified (not as an undo step) and its views are told
// about the new texts. Returns whether anything changed.
bool applyTraceInfo(CTraceFile& document, const QString& sample, const QString& comment);

#pragma once
// The file information dialog: what is known about the document's file,
// with its sample name and comment open to editing.

#include "document/trace_info.h"

#include <QDialog>

class CTraceFile;
class QLineEdit;
class QPlainTextEdit;

class CTraceInfoDlg : public QDialog {
public:
    CTraceInfoDlg(const TraceInfoTexts& texts, QWidget* parent = nullptr);

    QString sample() const;
    // The comment as the document holds it: the text edit keeps only line
    // feeds, so an unchanged comment comes back with its own line ends.
    QString comment() const;

    QLineEdit* sampleEdit() const { return m_sample; }
    QPlainTextEdit* commentEdit() const { return m_comment; }

private:
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_sample = nullptr;
    QString m_originalComment;
};

// The Information command: runs the dialog for the document and hands the
// edits of OK to it; Cancel leaves the document as it was.
void showTraceInfo(CTraceFile& document, QWidget* parent);

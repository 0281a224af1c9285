/*
 * Builds the File Information dialog from precomputed texts: read-only line edits for the run
 * details, an editable sample name and comment, and, when texts.fromScf is set, a read-only box of
 * other information in place of the dye set row. showTraceInfo builds the texts from the document,
 * runs the dialog modally, and on OK hands the sample and comment back to the document.
 */
#include "trace_info_dlg.h"

#include "analysis/vector_library.h"
#include "document/trace_file.h"

#include "platform/ui/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
QString withLineFeeds(QString text)
{
    // The text edit keeps only line feeds, so CR LF pairs become LF both for display and for the
    // later comparison; "a\r\nb" becomes "a\nb".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLineEdit* shownText(const QString& text, const char* name)
{
    auto* field = new QLineEdit(text);
    field->setReadOnly(true);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QPlainTextEdit* textBox(const QString& text, const char* name)
{
    auto* box = new QPlainTextEdit(withLineFeeds(text));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

void addRunRows(QFormLayout& form, const TraceInfoTexts& texts)
{
    form.addRow(QStringLiteral("Instrument:"), shownText(texts.instrument, "instrument"));
    // The dye set row appears only for files not flagged as SCF.
    if (!texts.fromScf)
        form.addRow(QStringLiteral("Dyeset/Primer:"), shownText(texts.dyeSet, "dyeSet"));
    form.addRow(QStringLiteral("Analysis:"), shownText(texts.analysis, "analysis"));
    form.addRow(QStringLiteral("Lane:"), shownText(texts.lane, "lane"));
    form.addRow(QStringLiteral("Run Started:"), shownText(texts.runStarted, "runStarted"));
    form.addRow(QStringLiteral("Run Ended:"), shownText(texts.runEnded, "runEnded"));
    form.addRow(QStringLiteral("Signal:"), shownText(texts.signal, "signal"));
    form.addRow(QStringLiteral("Spacing:"), shownText(texts.spacing, "spacing"));
    form.addRow(QStringLiteral("Basecall Start:"), shownText(texts.basecallStart, "basecallStart"));
    form.addRow(QStringLiteral("Length:"), shownText(texts.length, "length"));
    form.addRow(QStringLiteral("5' Vector:"), shownText(texts.leftVector, "leftVector"));
    form.addRow(QStringLiteral("3' Vector:"), shownText(texts.rightVector, "rightVector"));
}
} // namespace

CTraceInfoDlg::CTraceInfoDlg(const TraceInfoTexts& texts, QWidget* parent)
    : QDialog(parent), m_originalComment(texts.comment)
{
    setWindowTitle(QStringLiteral("File Information"));
    auto* form = new QFormLayout;
    m_sample = new QLineEdit(texts.sample);
    m_sample->setObjectName(QStringLiteral("sample"));
    form->addRow(QStringLiteral("Sample:"), m_sample);
    form->addRow(QStringLiteral("File:"), shownText(texts.file, "file"));
    addRunRows(*form, texts);
    m_comment = textBox(texts.comment, "comment");
    form->addRow(QStringLiteral("Comment:"), m_comment);
    if (texts.fromScf) {
        QPlainTextEdit* other = textBox(texts.otherInformation, "otherInformation");
        other->setReadOnly(true);
        form->addRow(QStringLiteral("Other Information:"), other);
    }
    auto* buttons = okCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CTraceInfoDlg::sample() const
{
    return m_sample->text();
}

QString CTraceInfoDlg::comment() const
{
    const QString edited = m_comment->toPlainText();
    // An untouched comment returns the original with its CR LF ends, so the document is not
    // rewritten with LF-only line ends; any edit returns the LF-only text from the edit.
    return edited == withLineFeeds(m_originalComment) ? m_originalComment : edited;
}

void showTraceInfo(CTraceFile& document, QWidget* parent)
{
    CTraceInfoDlg dialog(traceInfoTexts(document.record(), document.GetPathName(), applicationVectorSeqs()), parent);
    if (dialog.exec() == QDialog::Accepted)
        applyTraceInfo(document, dialog.sample(), dialog.comment());
}

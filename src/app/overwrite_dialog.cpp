/*
 * Builds and runs the overwrite question. The constructor lays out the message and a row of
 * buttons. Each button carries its answer number as its object name, so button() can find it
 * again. A click stores that number and closes the dialog. ask() runs the dialog modally under the
 * arrow cursor, and the two OverwriteDialogPrompt methods turn the number into the batch's
 * answers.
 */
#include "overwrite_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

COverwriteDialog::COverwriteDialog(Form form, const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Overwrite File"));
    m_text = new QLabel(text);
    m_text->setWordWrap(true);
    // Long paths must stay readable in full.
    m_text->setMinimumWidth(360);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* message = new QHBoxLayout;
    message->addWidget(icon, 0, Qt::AlignTop);
    message->addWidget(m_text, 1);

    m_buttons = new QWidget;
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    addButton(yes, QStringLiteral("&Yes"));
    if (form == Form::batch) {
        addButton(no, QStringLiteral("&No"));
        addButton(yesToAll, QStringLiteral("Yes To &All"));
        addButton(noToAll, QStringLiteral("N&o To All"));
    }
    addButton(cancel, QStringLiteral("&Cancel"));
    // Yes is the default in both forms, so Enter answers yes.
    button(yes)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addWidget(m_buttons);
}

void COverwriteDialog::addButton(ButtonId id, const QString& label)
{
    auto* push = new QPushButton(label);
    // The object name is the answer number, for example "106" for Yes To All, and button() looks
    // the button up by that name.
    push->setObjectName(QString::number(int(id)));
    // With auto-default off, Enter stays on Yes whichever button last had the focus.
    push->setAutoDefault(false);
    m_buttons->layout()->addWidget(push);
    connect(push, &QPushButton::clicked, this, [this, id] {
        m_answer = id;
        // Only Cancel rejects the dialog. Every other button accepts it, and its number stays in
        // m_answer.
        done(id == cancel ? Rejected : Accepted);
    });
}

QPushButton* COverwriteDialog::button(ButtonId id) const
{
    return m_buttons->findChild<QPushButton*>(QString::number(int(id)));
}

QString COverwriteDialog::text() const
{
    return m_text->text();
}

namespace {
int ask(COverwriteDialog::Form form, const QString& text)
{
    COverwriteDialog dialog(form, text, QApplication::activeWindow());
    // A batch may be showing the wait cursor; the question waits for the
    // user, so it shows the ordinary one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    // Restores the cursor in pairs with the override set above, so the batch's own cursor comes
    // back afterwards.
    QApplication::restoreOverrideCursor();
    return dialog.answer();
}
} // namespace

OverwriteAnswer OverwriteDialogPrompt::askOverwrite(const QString& path)
{
    switch (ask(COverwriteDialog::Form::batch, overwriteQuestion(path))) {
    case COverwriteDialog::yes:
        return OverwriteAnswer::yes;
    case COverwriteDialog::no:
        return OverwriteAnswer::no;
    case COverwriteDialog::yesToAll:
        return OverwriteAnswer::yesToAll;
    case COverwriteDialog::noToAll:
        return OverwriteAnswer::noToAll;
    // Cancel ends the batch, and so does a dialog closed without a button, because its answer
    // stays cancel.
    default:
        return OverwriteAnswer::cancel;
    }
}

bool OverwriteDialogPrompt::askReplaceWithSequences(const QString& path, uint64_t size)
{
    // In the replace form only Yes counts, so Cancel or closing the dialog gives false.
    return ask(COverwriteDialog::Form::replace, replaceWithSequencesQuestion(path, size)) == COverwriteDialog::yes;
}

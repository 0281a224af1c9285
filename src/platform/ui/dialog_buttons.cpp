#include "dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>

QDialogButtonBox* okCancelButtons(QDialog& dialog)
{
    // No parent yet: the caller's layout adopts the row where it places it,
    // so the row comes last in the focus chain as the dialogs expect.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

#pragma once
// The OK and Cancel row most of the program's dialogs end with.

class QDialog;
class QDialogButtonBox;

// OK accepts the dialog and Cancel rejects it, through the dialog's own
// (possibly overridden) accept and reject. The caller places the row in a
// layout, which makes it the dialog's child.
QDialogButtonBox* okCancelButtons(QDialog& dialog);

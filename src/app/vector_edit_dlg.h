#pragma once
// One entry of the vector library: its description, where in the read it
// is looked for, and its sequence.

#include "analysis/vector_library.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class CVectorEditDlg : public QDialog {
public:
    // entry: the one being edited, or a default-made one for a new entry.
    explicit CVectorEditDlg(const VectorEntry& entry, QWidget* parent = nullptr);

    // The entry as OK leaves it: the dialog's texts and location, enabled,
    // and an identifier when it had none.
    VectorEntry entry() const;

    QLineEdit* descriptionEdit() const { return m_description; }
    QComboBox* locationList() const { return m_location; }
    QLineEdit* sequenceEdit() const { return m_sequence; }

private:
    VectorEntry m_entry;
    QLineEdit* m_description = nullptr;
    QComboBox* m_location = nullptr;
    QLineEdit* m_sequence = nullptr;
};

/*
 * Edits one vector library entry in a modal form. The constructor copies the entry and fills the
 * fields; entry() writes the fields back over that copy, so members the form does not show are
 * kept.
 */
#include "vector_edit_dlg.h"

#include "platform/ui/dialog_buttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CVectorEditDlg::CVectorEditDlg(const VectorEntry& entry, QWidget* parent) : QDialog(parent), m_entry(entry)
{
    setWindowTitle(QStringLiteral("Edit Vector/Adapter Sequence"));
    m_description = new QLineEdit(entry.description);
    m_location = new QComboBox;
    m_location->addItems({QStringLiteral("5' End"), QStringLiteral("5' End (Anchored)"), QStringLiteral("3' End"),
                          QStringLiteral("5' or 3' End")});
    // A location outside 0..kVectorLocationCount-1, such as -3 or 9, shows the kVectorAtEitherEnd
    // row.
    m_location->setCurrentIndex(entry.location >= 0 && entry.location < kVectorLocationCount ? entry.location
                                                                                              : kVectorAtEitherEnd);
    m_sequence = new QLineEdit(QString::fromUtf8(entry.sequence));
    // Wide enough for about sixty 'A' characters.
    m_sequence->setMinimumWidth(m_sequence->fontMetrics().horizontalAdvance(QLatin1Char('A')) * 60);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description"), m_description);
    form->addRow(QStringLiteral("Location"), m_location);
    form->addRow(QStringLiteral("Sequence"), m_sequence);
    auto* buttons = okCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

VectorEntry CVectorEditDlg::entry() const
{
    VectorEntry result = m_entry;
    result.description = m_description->text();
    result.sequence = m_sequence->text().toUtf8();
    // The combo index is stored as the location, so the order of the list items must follow the
    // location values.
    result.location = m_location->currentIndex();
    result.enabled = true;
    // An id of -1 marks a new entry, which gets an identifier made from its description.
    if (result.id == -1)
        result.id = newVectorIdentifier(result.description);
    return result;
}

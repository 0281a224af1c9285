#pragma once
// What the settings dialogs share: object names for the tests, integer
// boxes read back with a range check that explains itself, and the sorted
// drop-down lists of choice texts.

#include "lumicall_choices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

template <typename Widget>
Widget* namedControl(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* numberEdit(const char* name);

// One row of small labelled boxes: "value [  ]  window [  ]". An empty
// label puts none; a null box shows the label alone, as a hint.
QWidget* labelledBoxes(std::initializer_list<std::pair<QString, QWidget*>> boxes);
// The number boxes of a dialog as wide as a few digits.
void narrowNumberBoxes(QWidget& dialog);

// The box's number when it lies in first..last. Otherwise the user is told
// what is accepted, the box gets the focus with its text selected, and
// nothing comes back.
std::optional<int32_t> readNumber(QLineEdit& box, int32_t first, int32_t last);

// The texts of a choice table that a list offers: all but the ones kept
// only for values stored by other programs.
QStringList offeredTexts(std::span<const LumicallChoice> table);

// The texts offered, sorted as the list shows them.
void fillSortedList(QComboBox& box, const QStringList& texts);
// Selects the item of that text; a text without an item selects nothing.
void showChoice(QComboBox& box, const QString& text);
// The selected item's text; empty when nothing is selected.
QString chosenText(const QComboBox& box);

// The controls of a dialog that edits one record: each bound to its field,
// shown from a record and read back into one.
template <class Record>
class RecordControls {
public:
    QLineEdit* number(const char* name, int32_t Record::*field, int32_t first, int32_t last)
    {
        QLineEdit* box = numberEdit(name);
        m_numbers.push_back({box, field, first, last});
        return box;
    }
    QCheckBox* flag(const char* name, const QString& text, bool Record::*field)
    {
        auto* box = namedControl(new QCheckBox(text), name);
        m_flags.push_back({box, field});
        return box;
    }
    QComboBox* choice(const char* name, const QStringList& offered, QString Record::*field)
    {
        auto* box = namedControl(new QComboBox, name);
        fillSortedList(*box, offered);
        m_choices.push_back({box, field});
        return box;
    }

    void show(const Record& record) const
    {
        for (const Number& n : m_numbers)
            n.box->setText(QString::number(record.*n.field));
        for (const Flag& f : m_flags)
            f.box->setChecked(record.*f.field);
        for (const Choice& c : m_choices)
            showChoice(*c.box, record.*c.field);
    }
    // False, with record partly filled, at the first number out of range.
    bool read(Record& record) const
    {
        for (const Choice& c : m_choices)
            record.*c.field = chosenText(*c.box);
        for (const Number& n : m_numbers) {
            const std::optional<int32_t> value = readNumber(*n.box, n.first, n.last);
            if (!value)
                return false;
            record.*n.field = *value;
        }
        for (const Flag& f : m_flags)
            record.*f.field = f.box->isChecked();
        return true;
    }

private:
    struct Number {
        QLineEdit* box;
        int32_t Record::*field;
        int32_t first;
        int32_t last;
    };
    struct Flag {
        QCheckBox* box;
        bool Record::*field;
    };
    struct Choice {
        QComboBox* box;
        QString Record::*field;
    };
    std::vector<Number> m_numbers;
    std::vector<Flag> m_flags;
    std::vector<Choice> m_choices;
};

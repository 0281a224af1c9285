/*
 * Builds and reads the small controls that the settings dialogs share. numberEdit tags each number
 * box with a dynamic property, so that narrowNumberBoxes can later find every tagged box in a
 * finished dialog and give them all one width. readNumber turns a box's text back into an integer,
 * or warns the user and puts the focus back on the box. Choice lists pass through offeredTexts,
 * then fillSortedList, and are set and read back by text with showChoice and chosenText.
 */
#include "dialog_fields.h"

#include "platform/ui_services.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The marker narrowNumberBoxes looks for once the dialog is laid out; boxes made any other way
// keep their own width.
constexpr const char* numberBoxProperty = "tracoraNumberBox";
} // namespace

QLineEdit* numberEdit(const char* name)
{
    auto* box = namedControl(new QLineEdit, name);
    // Eleven characters hold the longest int32 text, "-2147483648".
    box->setMaxLength(11);
    box->setProperty(numberBoxProperty, true);
    return box;
}

QWidget* labelledBoxes(std::initializer_list<std::pair<QString, QWidget*>> boxes)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& [label, box] : boxes) {
        if (!label.isEmpty())
            layout->addWidget(new QLabel(label));
        if (box)
            layout->addWidget(box);
    }
    layout->addStretch(1);
    return row;
}

void narrowNumberBoxes(QWidget& dialog)
{
    // Room for a minus sign and five digits, plus 12 pixels to spare.
    const int width = dialog.fontMetrics().horizontalAdvance(u"-00000"_s) + 12;
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>(Qt::FindChildrenRecursively))
        if (box->property(numberBoxProperty).toBool())
            box->setFixedWidth(width);
}

std::optional<int32_t> readNumber(QLineEdit& box, int32_t first, int32_t last)
{
    bool isNumber = false;
    // toInt fails on empty text, on any non-digit and on values beyond int range, leaving isNumber
    // false; " 42 " trims to "42" and parses.
    const int32_t value = box.text().trimmed().toInt(&isNumber);
    if (isNumber && value >= first && value <= last)
        return value;
    // The message depends on whether the text parsed: "abc" gets the plain message, while 150 in a
    // 0..99 box gets the range.
    uiServices().messageBox(isNumber ? u"Please enter an integer between %1 and %2."_s.arg(first).arg(last)
                                     : u"Please enter an integer."_s,
                            MessageIcon::warning);
    box.setFocus();
    box.selectAll();
    return std::nullopt;
}

QStringList offeredTexts(std::span<const LumicallChoice> table)
{
    QStringList texts;
    for (const LumicallChoice& choice : table) {
        const QString text = QString::fromUtf16(choice.text);
        // The service knows this basecaller, but it is not offered here.
        if (text != u"RelTrace"_s)
            texts << text;
    }
    return texts;
}

void fillSortedList(QComboBox& box, const QStringList& texts)
{
    QStringList sorted = texts;
    // Case-insensitive, so "alpha" sorts before "Beta"; a plain compare would put every capital
    // first.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    box.addItems(sorted);
}

void showChoice(QComboBox& box, const QString& text)
{
    // findText gives -1 for an unknown text, and index -1 clears the selection, so chosenText then
    // reads back empty.
    box.setCurrentIndex(box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString chosenText(const QComboBox& box)
{
    return box.currentIndex() < 0 ? QString() : box.currentText();
}

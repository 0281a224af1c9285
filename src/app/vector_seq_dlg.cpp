/*
 * Runs the vector library dialog: a checkable, sortable list of the library's visible entries with
 * New, Edit and Remove buttons, plus the alignment score and the trim-on-open option. Each list
 * item stores its entry's library index, so every change goes to the library first and fillList
 * then rebuilds the list, ordered by sortedVectorRows rather than by the tree. Check box changes
 * reach the library at once, while the score and trim option reach settings only on OK.
 * runVectorSeqDialog allows one such dialog at a time.
 */
#include "vector_seq_dlg.h"

#include "vector_edit_dlg.h"

#include "platform/settings.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui_services.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Points at the running dialog while runVectorSeqDialog's exec is active, so a second call raises
// that dialog instead of opening another.
CVectorSeqDlg* g_openDialog = nullptr;

int compareText(const QString& a, const QString& b)
{
    // Case-insensitive, so "pUC19" and "puc19" compare equal and fall through to the next key.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Negative, 0 or positive as entry a sorts before, with or after b.
int compareEntries(const VectorEntry& a, const VectorEntry& b, int column)
{
    // The sequence column sorts by sequence with the description breaking ties; every other
    // column, the location column included, sorts by description alone.
    if (column == CVectorSeqDlg::sequenceColumn) {
        if (const int bySequence = compareText(QString::fromUtf8(a.sequence), QString::fromUtf8(b.sequence)))
            return bySequence;
    }
    return compareText(a.description, b.description);
}
} // namespace

QString vectorLocationText(int32_t location)
{
    // Any value outside the three named locations reads "5' or 3' End".
    switch (location) {
    case kVectorAt5Prime:
        return QStringLiteral("5' End");
    case kVectorAt5PrimeAnchored:
        return QStringLiteral("5' End (anchored)");
    case kVectorAt3Prime:
        return QStringLiteral("3' End");
    default:
        return QStringLiteral("5' or 3' End");
    }
}

std::vector<size_t> sortedVectorRows(const CVectorSeqs& library, int column, bool ascending)
{
    // Only the library's visible indices are sorted; stable_sort keeps library order for entries
    // that compare equal.
    std::vector<size_t> rows = library.visibleIndices();
    const std::vector<VectorEntry>& entries = library.entries();
    std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
        const int order = compareEntries(entries[a], entries[b], column);
        // Descending flips the comparison rather than reversing the result, so entries that
        // compare equal keep library order in both directions.
        return ascending ? order < 0 : order > 0;
    });
    return rows;
}

CVectorSeqDlg::CVectorSeqDlg(CVectorSeqs& library, QWidget* parent) : QDialog(parent), m_library(library)
{
    setWindowTitle(QStringLiteral("Set Vector/Adapter Sequences"));
    m_list = new QTreeWidget;
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Sequence"), QStringLiteral("Location")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setStretchLastSection(false);
    // The filter turns the Delete key on the list into Remove.
    m_list->installEventFilter(this);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column); });
    // itemChanged also fires while fillList builds items; onItemChanged ignores those calls
    // through m_filling.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) { onItemChanged(item, column); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editEntry(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });

    m_new = new QPushButton(QStringLiteral("New..."));
    m_edit = new QPushButton(QStringLiteral("Edit..."));
    m_remove = new QPushButton(QStringLiteral("Remove"));
    connect(m_new, &QPushButton::clicked, this, [this] { newEntry(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { editEntry(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeEntry(); });
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {m_new, m_edit, m_remove})
        side->addWidget(button);
    side->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(side);

    m_score = new QLineEdit(QString::number(settings::vectorScore));
    // Only integers are accepted; the text is read with toInt on OK.
    m_score->setValidator(new QIntValidator(m_score));
    m_score->setFixedWidth(m_score->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6);
    auto* scoreRow = new QHBoxLayout;
    scoreRow->addWidget(new QLabel(QStringLiteral("Minimum alignment score:")));
    scoreRow->addWidget(m_score);
    scoreRow->addWidget(new QLabel(QStringLiteral("%")));
    scoreRow->addStretch();
    m_openCutoff = new QCheckBox(QStringLiteral("Set trims when opening a file"));
    m_openCutoff->setChecked(settings::openCutoff);

    auto* buttons = okCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listRow);
    layout->addLayout(scoreRow);
    layout->addWidget(m_openCutoff);
    layout->addWidget(buttons);

    // The list is filled before measuring, so the column widths below reflect the entries.
    fillList(std::nullopt);
    // Room for every column at first, within reason; long sequences scroll.
    int columnsWidth = 2 * m_list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < m_list->columnCount(); ++column)
        columnsWidth += m_list->columnWidth(column);
    // The starting width is capped at 900 pixels.
    m_list->setMinimumWidth(std::min(columnsWidth, 900));
    m_list->setMinimumHeight(240);
}

void CVectorSeqDlg::storeSettings() const
{
    // Text that is not a whole number, such as an empty field, stores 0.
    settings::vectorScore = m_score->text().toInt();
    settings::openCutoff = m_openCutoff->isChecked();
}

void CVectorSeqDlg::sortBy(int column)
{
    if (column < descriptionColumn || column > locationColumn)
        return;
    // Clicking the current column flips the direction; a new column starts ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    // The selection is carried by library index, so it survives the new order.
    fillList(selectedEntry());
}

std::optional<size_t> CVectorSeqDlg::entryOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return std::nullopt;
    bool ok = false;
    // The library index sits in the description column's user role; an item without it, or one
    // whose index is past the library's end, yields no entry.
    const qulonglong index = item->data(descriptionColumn, Qt::UserRole).toULongLong(&ok);
    if (!ok || index >= m_library.entries().size())
        return std::nullopt;
    return size_t(index);
}

std::optional<size_t> CVectorSeqDlg::selectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? std::nullopt : entryOf(selected.front());
}

void CVectorSeqDlg::fillList(std::optional<size_t> select)
{
    // m_filling stays set while setCheckState runs on new items, so those changes are not written
    // back to the library.
    m_filling = true;
    m_list->clear();
    const std::vector<VectorEntry>& entries = m_library.entries();
    for (size_t index : sortedVectorRows(m_library, m_sortColumn, m_ascending)) {
        const VectorEntry& entry = entries[index];
        auto* item = new QTreeWidgetItem(m_list, {entry.description, QString::fromUtf8(entry.sequence),
                                                  vectorLocationText(entry.location)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(descriptionColumn, entry.enabled ? Qt::Checked : Qt::Unchecked);
        item->setData(descriptionColumn, Qt::UserRole, qulonglong(index));
        // An empty select matches no row, so nothing ends up selected.
        if (select == index) {
            m_list->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    // The tree sorts nothing itself; the header indicator only shows the order that fillList
    // built.
    m_list->header()->setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_filling = false;
    fitColumns();
    updateButtons();
}

void CVectorSeqDlg::fitColumns()
{
    // Each column gets its content width plus half a scroll bar's width: content 120 with an
    // extent of 16 gives 128.
    const int extra = style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2;
    for (int column = 0; column < m_list->columnCount(); ++column) {
        m_list->resizeColumnToContents(column);
        m_list->setColumnWidth(column, m_list->columnWidth(column) + extra);
    }
}

void CVectorSeqDlg::onItemChanged(QTreeWidgetItem* item, int column)
{
    // Only the check box in the description column maps to the enabled flag.
    if (m_filling || column != descriptionColumn)
        return;
    if (const std::optional<size_t> index = entryOf(item))
        m_library.setEnabled(*index, item->checkState(descriptionColumn) == Qt::Checked);
}

void CVectorSeqDlg::updateButtons()
{
    const bool selected = selectedEntry().has_value();
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
}

void CVectorSeqDlg::newEntry()
{
    CVectorEditDlg dialog(VectorEntry{}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The value add returns is passed on as the row to select, so the new entry comes up selected.
    fillList(m_library.add(dialog.entry()));
}

void CVectorSeqDlg::editEntry()
{
    const std::optional<size_t> index = selectedEntry();
    if (!index)
        return;
    // The edit dialog works on a copy; the library changes only on OK, through replace.
    CVectorEditDlg dialog(m_library.entries()[*index], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_library.replace(*index, dialog.entry());
    // The same library index is selected again after the rebuild.
    fillList(index);
}

void CVectorSeqDlg::removeEntry()
{
    const std::optional<size_t> index = selectedEntry();
    if (!index)
        return;
    const MessageAnswer answer = uiServices().messageBox(
        QStringLiteral("Are you sure you want to delete this vector sequence?"), MessageIcon::question,
        MessageButtons::yesNo);
    // Anything but Yes leaves the library untouched.
    if (answer != MessageAnswer::yes)
        return;
    m_library.remove(*index);
    // Nothing is selected afterwards, so Edit and Remove become disabled.
    fillList(std::nullopt);
}

bool CVectorSeqDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeEntry();
        // The Delete key is consumed whether or not an entry was removed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void runVectorSeqDialog(QWidget* parent)
{
    // A second call while the dialog is open raises and activates it and returns at once.
    if (g_openDialog) {
        g_openDialog->raise();
        g_openDialog->activateWindow();
        return;
    }
    CVectorSeqDlg dialog(applicationVectorSeqs(), parent);
    g_openDialog = &dialog;
    // Only OK stores the score and trim option; adds, edits, removals and check changes were
    // already made to the library as they happened, and Cancel does not undo them.
    if (dialog.exec() == QDialog::Accepted)
        dialog.storeSettings();
    // Cleared after exec returns, before the dialog on the stack is destroyed.
    g_openDialog = nullptr;
}

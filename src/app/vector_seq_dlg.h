#pragma once
// The vector and adapter library as a list: each entry with its enable
// mark, sortable by any column, with New, Edit and Remove. Entries change
// in the library at once; the minimum score and the opening trim wait for OK.

#include "analysis/vector_library.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CVectorSeqDlg : public QDialog {
public:
    enum Column { descriptionColumn, sequenceColumn, locationColumn };

    explicit CVectorSeqDlg(CVectorSeqs& library, QWidget* parent = nullptr);

    // OK: the score box (a signed number) and the check box into the settings.
    void storeSettings() const;

    // Clicking a header: that column ascending, or the other way round when
    // it was already the sort column.
    void sortBy(int column);

    // The library position of the entry in a row, or of the selected row.
    std::optional<size_t> entryOf(const QTreeWidgetItem* item) const;
    std::optional<size_t> selectedEntry() const;

    QTreeWidget* list() const { return m_list; }
    QLineEdit* scoreEdit() const { return m_score; }
    QCheckBox* openCutoffBox() const { return m_openCutoff; }
    QPushButton* newButton() const { return m_new; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* removeButton() const { return m_remove; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList(std::optional<size_t> select);
    void fitColumns();
    void onItemChanged(QTreeWidgetItem* item, int column);
    void updateButtons();
    void newEntry();
    void editEntry();
    void removeEntry();

    CVectorSeqs& m_library;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_score = nullptr;
    QCheckBox* m_openCutoff = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_remove = nullptr;
    int m_sortColumn = descriptionColumn;
    bool m_ascending = true;
    bool m_filling = false;
};

// The list order of the visible entries for a sort column and direction.
std::vector<size_t> sortedVectorRows(const CVectorSeqs& library, int column, bool ascending);
// The text of the Location column.
QString vectorLocationText(int32_t location);

// The Vector Sequences command: the dialog on the program's library; a
// dialog already open is only brought to the front.
void runVectorSeqDialog(QWidget* parent);

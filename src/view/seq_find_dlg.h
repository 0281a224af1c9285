#pragma once
// The Find Sequence dialog: modeless, at most one in the program, searching
// the trace view that last had the keyboard focus. Each button press reads
// the controls afresh; Close remembers them for the next dialog.

#include "analysis/sequence_search.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSeqFindDlg : public QDialog {
public:
    // Raises the dialog when it exists, else creates and shows it with the
    // current main window as parent.
    static CSeqFindDlg* openOrActivate();
    // The dialog of the program, or null.
    static CSeqFindDlg* instance();
    // The current main window; the program installs it, without it the
    // dialog has no parent.
    static QWidget* (*currentMainWindow)();

    // Closing by the Close button, Escape or the title bar: remembers the
    // query, the reverse box, the alignment choice and the percentage.
    void reject() override;

private:
    enum class Start { first, next, previous };

    explicit CSeqFindDlg(QWidget* parent);
    void buildControls();
    void connectControls();
    void loadRemembered();
    void updateSearchButtons();
    void onTranslationToggled(bool on);
    SearchRequest request(Start start) const;
    void search(Start start);

    QLineEdit* m_query = nullptr;
    QCheckBox* m_reverse = nullptr;
    QRadioButton* m_exact = nullptr;
    QRadioButton* m_align = nullptr;
    QLineEdit* m_percent = nullptr;
    QLabel* m_percentSign = nullptr;
    QCheckBox* m_translation = nullptr;
    QPushButton* m_findFirst = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_findPrevious = nullptr;
    QPushButton* m_close = nullptr;
};

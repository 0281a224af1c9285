#pragma once
// The BLAST search dialog: the address, the program with the databases
// and word sizes it offers, the query range and the search parameters.
// "Send" turns the choices into the start of a request and keeps them in
// the settings; Cancel leaves the settings as they were.

#include "blast_form.h"
#include "blast_query.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct BlastSettings;

class CBlastDlg : public QDialog {
public:
    // range: the bases offered, shown 1-based; sequenceLength limits the
    // range the user types.
    CBlastDlg(QWidget* parent, QueryRange range, int32_t sequenceLength, BlastSettings& settings);

    // After "Send": the request's start and the range chosen.
    const BlastRequestStart& requestStart() const { return m_start; }

    QLineEdit* urlEdit() const { return m_url; }
    QPushButton* defaultButton() const { return m_default; }
    QComboBox* programBox() const { return m_program; }
    QLineEdit* fromEdit() const { return m_from; }
    QLineEdit* toEdit() const { return m_to; }
    QComboBox* expectBox() const { return m_expect; }
    QComboBox* databaseBox() const { return m_database; }
    QLineEdit* databaseIdEdit() const { return m_databaseId; }
    QComboBox* wordSizeBox() const { return m_wordSize; }
    QComboBox* matrixBox() const { return m_matrix; }
    QComboBox* gapCostsBox() const { return m_gapCosts; }
    QCheckBox* browserBox() const { return m_browser; }
    QCheckBox* lowComplexityBox() const { return m_lowComplexity; }
    QCheckBox* maskLookupOnlyBox() const { return m_maskLookupOnly; }
    QPushButton* sendButton() const { return m_send; }

private:
    void makeControls();
    void layOut();
    void connectControls();
    void showSettings();
    void fillProgramLists();
    void databaseChosen(int entry);
    void databaseIdTyped(const QString& text);
    void showDatabaseId();
    BlastForm form() const;
    void send();

    BlastSettings& m_settings;
    QueryRange m_range;
    int32_t m_sequenceLength = 0;
    // The database ID while the dialog is open; stored on "Send".
    QString m_databaseIdValue;
    BlastRequestStart m_start;

    QLineEdit* m_url = nullptr;
    QPushButton* m_default = nullptr;
    QComboBox* m_program = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QComboBox* m_expect = nullptr;
    QComboBox* m_database = nullptr;
    QLineEdit* m_databaseId = nullptr;
    QComboBox* m_wordSize = nullptr;
    QComboBox* m_matrix = nullptr;
    QComboBox* m_gapCosts = nullptr;
    QCheckBox* m_browser = nullptr;
    QCheckBox* m_lowComplexity = nullptr;
    QCheckBox* m_maskLookupOnly = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_cancel = nullptr;
};

#pragma once
// "Lumicall Settings": the outputs, the basecaller, thresholds, fusing and
// trimming of Lumicall jobs. Works on a copy; after "Save" the caller
// stores settings(). "Proxy" edits the application's proxy at once.

#include "dialog_fields.h"
#include "lumicall_settings.h"

#include <QDialog>

class QPushButton;

class CLumicallOptDlg : public QDialog {
public:
    CLumicallOptDlg(QWidget* parent, const LumicallSettings& settings);

    const LumicallSettings& settings() const { return m_settings; }

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* proxyButton() const { return m_proxy; }

private:
    void makeControls();
    void layOut();
    void save();
    void reset();

    LumicallSettings m_settings;
    RecordControls<LumicallSettings> m_controls;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_proxy = nullptr;
};

// Opens the dialog on the application's settings and keeps what is saved.
void runLumicallOptDlg(QWidget* parent);

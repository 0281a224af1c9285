#pragma once
// "Lumicall Advanced Settings": signal start, quality, smoothing, baseline
// and the less common switches of Lumicall jobs. Works on a copy; after
// "Save" the caller stores settings().

#include "dialog_fields.h"
#include "lumicall_settings.h"

#include <QDialog>

class QPushButton;

class CLumicallAdvOptDlg : public QDialog {
public:
    CLumicallAdvOptDlg(QWidget* parent, const LumicallAdvancedSettings& settings);

    const LumicallAdvancedSettings& settings() const { return m_settings; }

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void makeControls();
    void layOut();
    void save();
    void reset();

    LumicallAdvancedSettings m_settings;
    RecordControls<LumicallAdvancedSettings> m_controls;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_reset = nullptr;
};

// Opens the dialog on the application's settings and keeps what is saved.
void runLumicallAdvOptDlg(QWidget* parent);

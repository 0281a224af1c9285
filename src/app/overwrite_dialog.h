#pragma once
// The "Overwrite File" question of the batches in the window, in its two
// forms: one existing output of many (Yes, No, Yes To All, No To All,
// Cancel), and the one file a batch export replaces (Yes, Cancel).

#include "batch/batch_overwrite.h"

#include <QDialog>

class QLabel;
class QPushButton;

class COverwriteDialog : public QDialog {
public:
    enum class Form { batch, replace };
    // The dialog's answers keep the numbers of the classic buttons.
    enum ButtonId { yes = 6, no = 7, cancel = 2, yesToAll = 106, noToAll = 107 };

    COverwriteDialog(Form form, const QString& text, QWidget* parent = nullptr);

    // The button the user pressed; cancel when the dialog was closed.
    int answer() const { return m_answer; }
    QPushButton* button(ButtonId id) const;
    QString text() const;

private:
    void addButton(ButtonId id, const QString& label);

    QLabel* m_text = nullptr;
    QWidget* m_buttons = nullptr;
    int m_answer = cancel;
};

// The questions of a batch asked with COverwriteDialog over the active window.
class OverwriteDialogPrompt : public COverwritePrompt {
public:
    OverwriteAnswer askOverwrite(const QString& path) override;
    bool askReplaceWithSequences(const QString& path, uint64_t size) override;
};

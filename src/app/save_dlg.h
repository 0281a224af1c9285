#pragma once
// The Save As dialog of trace documents on screen: a file dialog that
// hands each confirmed name to the document's rules (extension of the
// chosen type, the overwrite question) and closes only once they settle it.

#include "document/save_dialog.h"

#include <QFileDialog>

class TraceSaveFileDialog : public QFileDialog {
public:
    TraceSaveFileDialog(CSaveDialog& rules, QWidget* parent = nullptr);

    // The name and type settled on; nullopt until then (and after Cancel).
    const std::optional<TraceSaveChoice>& choice() const { return m_choice; }
    // The 1-based number of the type selected now.
    int32_t selectedType() const;

    void accept() override;

private:
    CSaveDialog& m_rules;
    std::optional<TraceSaveChoice> m_choice;
};

// The dialog as the windowed program shows it (a SaveDialogView).
std::optional<TraceSaveChoice> showTraceSaveDialog(CSaveDialog& rules);

#pragma once
// The Save As dialog of trace documents: two types, ABIF and SCF, the
// chosen type's extension put on the name, and a question before an
// existing file is overwritten. The windowed program shows it as a file
// dialog of its own (setSaveDialogView); elsewhere the UI services' save
// dialog is asked again until a name is settled.

#include <QString>
#include <functional>
#include <cstdint>
#include <optional>

enum TraceSaveType : int32_t { kSaveAbif = 1, kSaveScf = 2 };

// The name offered for a document's file: without folder, and without an
// extension that names a trace format ("abi", "ab1", "scf", "ztr", any case).
QString proposedSaveName(const QString& documentPath);

// The name with the extension of the type: an extension of the same letters
// (any case) is rewritten, anything else gets the extension appended.
QString withSaveExtension(const QString& name, int32_t type);

struct TraceSaveChoice {
    QString path;
    int32_t type = kSaveAbif;
};

struct SaveFileRequest;

class CSaveDialog {
public:
    // documentPath: the document's file (its name is proposed, its folder
    // shown); initialType 1 or 2 (other values count as the nearest).
    CSaveDialog(const QString& documentPath, int32_t initialType);

    // Asks until the user confirms a name that does not exist yet or may be
    // overwritten; nullopt when cancelled.
    std::optional<TraceSaveChoice> DoModal();

    // What the dialog opens with: the folder, the proposed name, the two
    // types and the one selected.
    SaveFileRequest request() const;
    // A name the user confirmed (relative ones count from the folder shown)
    // with the 1-based type: the full name with the type's extension, once
    // the user has agreed to overwrite a file of that name; nullopt when the
    // dialog should stay open (no file name, or overwriting refused).
    std::optional<TraceSaveChoice> confirm(const QString& typedPath, int32_t type);

private:
    QString m_folder;
    QString m_fileName;
    int32_t m_type;
};

// Shows the dialog until a name is settled: the windowed program's file
// dialog, which checks each confirmed name with CSaveDialog::confirm before
// it closes. nullopt when the user cancelled.
using SaveDialogView = std::function<std::optional<TraceSaveChoice>(CSaveDialog&)>;
// Installs the view for the lifetime of a scope; the previous one comes
// back afterwards. Without one, the UI services' save dialog serves.
class ScopedSaveDialogView {
public:
    explicit ScopedSaveDialogView(SaveDialogView view);
    ~ScopedSaveDialogView();
    ScopedSaveDialogView(const ScopedSaveDialogView&) = delete;
    ScopedSaveDialogView& operator=(const ScopedSaveDialogView&) = delete;

private:
    SaveDialogView m_previous;
};

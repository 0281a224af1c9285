#pragma once
// The Save As dialog of trace documents: two types, ABIF and SCF, the
// chosen type's extension put on the name, and a question before an
// existing file is overwritten. The dialog itself comes from the UI services.

#include <QString>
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

class CSaveDialog {
public:
    // documentPath: the document's file (its name is proposed, its folder
    // shown); initialType 1 or 2 (other values count as the nearest).
    CSaveDialog(const QString& documentPath, int32_t initialType);

    // Asks until the user confirms a name that does not exist yet or may be
    // overwritten; nullopt when cancelled.
    std::optional<TraceSaveChoice> DoModal();

private:
    QString m_folder;
    QString m_fileName;
    int32_t m_type;
};

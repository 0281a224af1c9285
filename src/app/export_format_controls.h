#pragma once
// The format controls of the sequence exports, shared by the Export dialog
// and the Batch Export dialog: the Formatted Text layout (bases per block,
// blocks per line, base numbering), shown only for that format; and in the
// batch form also the format list, the extension of each format and where
// each sequence takes its name from (for FASTA and the formats after it).

#include "export/export_format.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class ExportFormatControls : public QWidget {
public:
    enum class Kind { single, batch };

    // Filled from the settings, showing the format of "Export Format".
    explicit ExportFormatControls(Kind kind, QWidget* parent = nullptr);

    ExportFormat format() const { return m_format; }
    // Shows the controls that belong to the format (the single form's
    // format is chosen by its dialog's type list).
    void setFormat(ExportFormat format);
    // Reads everything back into the settings: "Export Format", the layout,
    // and in the batch form the extensions and "Use filename".
    void store() const;

    QLineEdit* blockSize() const { return m_blockSize; }         // 103
    QLineEdit* blocksPerLine() const { return m_blocksPerLine; } // 104
    QCheckBox* numbering() const { return m_numbering; }         // 105
    QComboBox* formatList() const { return m_formatList; }       // 108, batch only
    QLineEdit* extension() const { return m_extension; }         // 106, batch only
    QRadioButton* storedName() const { return m_storedName; }    // 1058, batch only
    QRadioButton* fileName() const { return m_fileName; }        // 1059, batch only
    // Whether the Formatted Text fields are shown (for the format chosen).
    bool showsLayout() const;
    bool showsNameChoice() const;

private:
    QWidget* layoutFields();
    QWidget* nameChoice();
    QWidget* formatFields();
    void formatChosen(int index);

    Kind m_kind;
    ExportFormat m_format;
    QWidget* m_layoutFields = nullptr;
    QWidget* m_nameChoice = nullptr;
    QLineEdit* m_blockSize = nullptr;
    QLineEdit* m_blocksPerLine = nullptr;
    QCheckBox* m_numbering = nullptr;
    QComboBox* m_formatList = nullptr;
    QLineEdit* m_extension = nullptr;
    QRadioButton* m_storedName = nullptr;
    QRadioButton* m_fileName = nullptr;
    // Each format's extension as shown and as typed so far.
    std::array<QString, exportFormatCount> m_shownExtensions;
    std::array<QString, exportFormatCount> m_typedExtensions;
};

// A format's extension with its dot: the stored one, or the built-in one.
QString exportExtensionOf(ExportFormat format);

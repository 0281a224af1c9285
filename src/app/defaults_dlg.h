#pragma once
// The Settings dialog: the stored defaults for new windows, the genetic
// code, the export extensions, the file types this program opens and the
// trims made when a file is opened. It edits the settings only on OK.

#include "file_associations.h"

#include "platform/settings_types.h"

#include <QDialog>
#include <array>

class CTraceFile;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The five translation buttons, in their order in the group.
enum class TranslationChoice { none, oneLine, threeLines, frame };
// The entries of the frame list after "1", "2", "3".
constexpr int longestOrfEntry = 3;

// What the buttons show for a stored mode: the button and the frame list
// entry (0 … 3; only meaningful for the "Frame:" button).
struct TranslationButtons {
    TranslationChoice choice = TranslationChoice::none;
    int frameEntry = 0;
};
TranslationButtons translationButtonsFor(TranslationMode mode, bool autoFrame);
// The mode and "Auto Frame" that the buttons stand for.
struct TranslationSetting {
    TranslationMode mode = TranslationMode::None;
    bool autoFrame = false;
};
TranslationSetting translationSettingFor(const TranslationButtons& buttons);

// An extension as typed, as it is stored: one dot in front (a typed one is
// not doubled), at most exportExtensionMaxLength characters in all.
QString storedExportExtension(const QString& typed);

// The file types of the association boxes, in their order.
constexpr int associationBoxCount = 3;
extern const std::array<QString, associationBoxCount> associationExtensions;

class CDefaultsDialog : public QDialog {
public:
    // Shows the settings as they are now.
    explicit CDefaultsDialog(QWidget* parent = nullptr);

    // OK: the controls into the settings; the association boxes associate
    // or give back their types in xdg's folders. True when that changed the
    // default program of a type, so the shell must be told.
    bool storeSettings(const XdgFolders& xdg) const;

    QRadioButton* translationButton(TranslationChoice choice) const { return m_translation[size_t(choice)]; }
    QComboBox* frameList() const { return m_frame; }
    QCheckBox* originalBox() const { return m_original; }
    QCheckBox* autoYZoomBox() const { return m_autoYZoom; }
    QCheckBox* dragBox() const { return m_drag; }
    QCheckBox* ignoreNameBox() const { return m_ignoreName; }
    QListWidget* geneticCodeList() const { return m_codes; }
    QLineEdit* extensionEdit(int format) const { return m_extensions[size_t(format)]; }
    QCheckBox* associationBox(int index) const { return m_associations[size_t(index)]; }
    QCheckBox* vectorTrimBox() const { return m_vectorTrim; }
    QCheckBox* qualityTrimBox() const { return m_qualityTrim; }
    QLineEdit* qualityWindowEdit() const { return m_window; }
    QLineEdit* minQualityEdit() const { return m_minQuality; }
    QCheckBox* fixedTrimBox() const { return m_fixedTrim; }
    QLineEdit* trim5Edit() const { return m_trim5; }
    QLineEdit* lengthEdit() const { return m_length; }

private:
    QWidget* defaultsGroup();
    QWidget* geneticCodeGroup();
    QWidget* extensionsGroup();
    QWidget* associationsGroup();
    QWidget* openTrimsGroup();
    TranslationButtons translationButtons() const;
    bool storeAssociations(const XdgFolders& xdg) const;

    std::array<QRadioButton*, 4> m_translation{};
    QComboBox* m_frame = nullptr;
    QCheckBox* m_original = nullptr;
    QCheckBox* m_autoYZoom = nullptr;
    QCheckBox* m_drag = nullptr;
    QCheckBox* m_ignoreName = nullptr;
    QListWidget* m_codes = nullptr;
    std::array<QLineEdit*, sequenceFormatCount> m_extensions{};
    std::array<QCheckBox*, associationBoxCount> m_associations{};
    QCheckBox* m_vectorTrim = nullptr;
    QCheckBox* m_qualityTrim = nullptr;
    QLineEdit* m_window = nullptr;
    QLineEdit* m_minQuality = nullptr;
    QCheckBox* m_fixedTrim = nullptr;
    QLineEdit* m_trim5 = nullptr;
    QLineEdit* m_length = nullptr;
};

// The Settings command of a window. A dialog already open is only brought
// to the front. After OK the document takes the new genetic code and its
// views show the new display settings.
void runDefaultsDialog(CTraceFile* document, QWidget* parent, const XdgFolders& xdg = XdgFolders::fromEnvironment());

#include "defaults_dlg.h"

#include "analysis/genetic_code_list.h"
#include "document/range.h"
#include "document/trace_file.h"
#include "platform/settings.h"
#include "platform/ui/dialog_buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

const std::array<QString, associationBoxCount> associationExtensions{QStringLiteral(".ab1"), QStringLiteral(".scf"),
                                                                     QStringLiteral(".ztr")};

TranslationButtons translationButtonsFor(TranslationMode mode, bool autoFrame)
{
    if (mode == TranslationMode::OneLine)
        return {TranslationChoice::oneLine, 0};
    if (mode == TranslationMode::ThreeLines)
        return {TranslationChoice::threeLines, 0};
    if (autoFrame)
        return {TranslationChoice::frame, longestOrfEntry};
    if (mode >= TranslationMode::Frame1 && mode <= TranslationMode::Frame3)
        return {TranslationChoice::frame, int(mode) - int(TranslationMode::Frame1)};
    return {TranslationChoice::none, 0};
}

TranslationSetting translationSettingFor(const TranslationButtons& buttons)
{
    switch (buttons.choice) {
    case TranslationChoice::none:
        return {TranslationMode::None, false};
    case TranslationChoice::oneLine:
        return {TranslationMode::OneLine, false};
    case TranslationChoice::threeLines:
        return {TranslationMode::ThreeLines, false};
    case TranslationChoice::frame:
        break;
    }
    // "Longest ORF" shows frame 1 until a file picks its own frame.
    if (buttons.frameEntry == longestOrfEntry)
        return {TranslationMode::Frame1, true};
    return {TranslationMode(int(TranslationMode::Frame1) + std::clamp(buttons.frameEntry, 0, 2)), false};
}

QString storedExportExtension(const QString& typed)
{
    const QString bare = typed.startsWith(QLatin1Char('.')) ? typed.mid(1) : typed;
    return (QLatin1Char('.') + bare).left(exportExtensionMaxLength);
}

namespace {
const char* const formatLabels[sequenceFormatCount] = {"Line", "Formatted", "FASTA", "FASTQ",
                                                       "EMBL", "GenBank", "GCG RSF"};
const char* const associationLabels[associationBoxCount] = {".ab1 (ABI)", ".scf (Staden) *", ".ztr (Staden)"};
// The boxes of the fixed trim show nothing for 0 and take up to 9 digits.
constexpr int fixedTrimDigits = 9;

CDefaultsDialog* g_openDialog = nullptr;

QLineEdit* numberEdit(int32_t value, bool emptyForZero, int maxDigits = 0)
{
    auto* edit = new QLineEdit(emptyForZero && value == 0 ? QString() : QString::number(value));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (maxDigits > 0)
        edit->setMaxLength(maxDigits);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 9);
    return edit;
}

// The box's text as an unsigned number; an empty box reads as 0, and a
// number the setting cannot hold as its largest value.
int32_t numberOf(const QLineEdit* edit)
{
    bool ok = false;
    const qulonglong value = edit->text().toULongLong(&ok);
    if (!ok)
        return edit->text().isEmpty() ? 0 : std::numeric_limits<int32_t>::max();
    return int32_t(std::min<qulonglong>(value, std::numeric_limits<int32_t>::max()));
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
}

bool tracoraIsDefault(const XdgFolders& xdg, const QString& extension)
{
    return defaultApplication(xdg, traceMimeType(extension)) == desktopFileId;
}
} // namespace

CDefaultsDialog::CDefaultsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    auto* buttons = okCancelButtons(*this);

    auto* left = new QVBoxLayout;
    left->addWidget(defaultsGroup());
    left->addWidget(geneticCodeGroup(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(extensionsGroup());
    right->addWidget(associationsGroup());
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(openTrimsGroup());
    layout->addWidget(buttons);
}

QWidget* CDefaultsDialog::defaultsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Default Settings"));
    auto* layout = new QVBoxLayout(group);
    const char* const labels[] = {"No translation", "Single-line translation", "Three-line translation", "Frame:"};
    auto* exclusive = new QButtonGroup(group);
    for (size_t i = 0; i < m_translation.size(); ++i) {
        m_translation[i] = new QRadioButton(QString::fromLatin1(labels[i]));
        exclusive->addButton(m_translation[i]);
    }
    m_frame = new QComboBox;
    m_frame->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Longest ORF")});
    const TranslationButtons shown = translationButtonsFor(settings::translationMode, settings::autoFrame);
    m_translation[size_t(shown.choice)]->setChecked(true);
    m_frame->setCurrentIndex(shown.frameEntry);
    for (size_t i = 0; i + 1 < m_translation.size(); ++i)
        layout->addWidget(m_translation[i]);
    layout->addLayout(row({m_translation.back(), m_frame}));

    m_original = new QCheckBox(QStringLiteral("Show original sequence"));
    m_original->setChecked(settings::originalSequence);
    m_autoYZoom = new QCheckBox(QStringLiteral("Auto Y Zoom"));
    m_autoYZoom->setChecked(settings::autoYZoom);
    m_drag = new QCheckBox(QStringLiteral("Enable base dragging"));
    m_drag->setChecked(settings::enableDrag);
    m_ignoreName = new QCheckBox(QStringLiteral("Ignore internal sequence name"));
    m_ignoreName->setChecked(settings::ignoreName);
    for (QCheckBox* box : {m_original, m_autoYZoom, m_drag, m_ignoreName})
        layout->addWidget(box);
    return group;
}

QWidget* CDefaultsDialog::geneticCodeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Genetic Code"));
    auto* layout = new QVBoxLayout(group);
    m_codes = new QListWidget;
    for (const CGeneticCode& code : applicationGeneticCodes().codes())
        m_codes->addItem(code.name());
    if (settings::geneticCode >= 0 && settings::geneticCode < m_codes->count())
        m_codes->setCurrentRow(settings::geneticCode);
    // Wide enough for the longest name without a sideways scroll.
    const int scrollBar = m_codes->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_codes->setMinimumWidth(m_codes->sizeHintForColumn(0) + 2 * m_codes->frameWidth() + scrollBar + 4);
    layout->addWidget(m_codes);
    return group;
}

QWidget* CDefaultsDialog::extensionsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Default Filename Extensions"));
    auto* form = new QFormLayout(group);
    for (int i = 0; i < sequenceFormatCount; ++i) {
        auto* edit = new QLineEdit(settings::exportExtensions[size_t(i)]);
        edit->setMaxLength(exportExtensionMaxLength);
        m_extensions[size_t(i)] = edit;
        form->addRow(QString::fromLatin1(formatLabels[i]), edit);
    }
    return group;
}

QWidget* CDefaultsDialog::associationsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("File Types To Open With Tracora"));
    auto* layout = new QVBoxLayout(group);
    for (int i = 0; i < associationBoxCount; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(associationLabels[i]));
        box->setChecked((settings::filesAssocs & associationBit(associationExtensions[size_t(i)])) != 0);
        m_associations[size_t(i)] = box;
        layout->addWidget(box);
    }
    auto* note = new QLabel(QStringLiteral("* .scf clashes with Windows Explorer Command .scf files"));
    note->setWordWrap(true);
    layout->addWidget(note);
    return group;
}

QWidget* CDefaultsDialog::openTrimsGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Trimming on File Open"));
    auto* layout = new QVBoxLayout(group);
    m_vectorTrim = new QCheckBox(QStringLiteral("Trim vector sequences if found"));
    m_vectorTrim->setChecked(settings::openCutoff);
    layout->addWidget(m_vectorTrim);

    m_qualityTrim = new QCheckBox(QStringLiteral("Trim until average quality of"));
    m_qualityTrim->setChecked(settings::openTrimQuality);
    m_window = numberEdit(settings::exportWindow, false);
    m_minQuality = numberEdit(settings::exportMinQ, false);
    layout->addLayout(row({m_qualityTrim, m_window, new QLabel(QStringLiteral("bases exceeds")), m_minQuality}));

    m_fixedTrim = new QCheckBox(QStringLiteral("If untrimmed then trim"));
    m_fixedTrim->setChecked(settings::openTrim5Opt);
    m_trim5 = numberEdit(settings::exportTrim5, true, fixedTrimDigits);
    m_length = numberEdit(settings::exportLength, true, fixedTrimDigits);
    layout->addLayout(row({m_fixedTrim, m_trim5, new QLabel(QStringLiteral("5' bases and limit length to")), m_length,
                           new QLabel(QStringLiteral("bases"))}));
    return group;
}

TranslationButtons CDefaultsDialog::translationButtons() const
{
    TranslationButtons buttons;
    for (size_t i = 0; i < m_translation.size(); ++i)
        if (m_translation[i]->isChecked())
            buttons.choice = TranslationChoice(i);
    buttons.frameEntry = m_frame->currentIndex();
    return buttons;
}

bool CDefaultsDialog::storeSettings(const XdgFolders& xdg) const
{
    const TranslationSetting translation = translationSettingFor(translationButtons());
    settings::translationMode = translation.mode;
    settings::autoFrame = translation.autoFrame;
    settings::originalSequence = m_original->isChecked();
    settings::autoYZoom = m_autoYZoom->isChecked();
    settings::enableDrag = m_drag->isChecked();
    settings::ignoreName = m_ignoreName->isChecked();
    const QList<QListWidgetItem*> code = m_codes->selectedItems();
    if (!code.isEmpty())
        settings::geneticCode = m_codes->row(code.front());
    for (size_t i = 0; i < m_extensions.size(); ++i)
        settings::exportExtensions[i] = storedExportExtension(m_extensions[i]->text());
    settings::openCutoff = m_vectorTrim->isChecked();
    settings::openTrimQuality = m_qualityTrim->isChecked();
    settings::exportWindow = numberOf(m_window);
    settings::exportMinQ = numberOf(m_minQuality);
    settings::openTrim5Opt = m_fixedTrim->isChecked();
    settings::exportTrim5 = numberOf(m_trim5);
    settings::exportLength = numberOf(m_length);
    return storeAssociations(xdg);
}

bool CDefaultsDialog::storeAssociations(const XdgFolders& xdg) const
{
    bool changed = false;
    for (size_t i = 0; i < m_associations.size(); ++i) {
        const QString& extension = associationExtensions[i];
        const bool before = tracoraIsDefault(xdg, extension);
        if (m_associations[i]->isChecked()) {
            recordAssociation(settings::filesAssocs, extension,
                              associateExtension(xdg, extension, AssociationForm::forced));
        } else if (removeAssociation(xdg, extension)) {
            // A list that could not be written keeps the recorded bit.
            settings::filesAssocs &= ~associationBit(extension);
        }
        changed = changed || tracoraIsDefault(xdg, extension) != before;
    }
    return changed;
}

void runDefaultsDialog(CTraceFile* document, QWidget* parent, const XdgFolders& xdg)
{
    if (g_openDialog) {
        g_openDialog->raise();
        g_openDialog->activateWindow();
        return;
    }
    CDefaultsDialog dialog(parent);
    g_openDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    g_openDialog = nullptr;
    if (!accepted)
        return;
    if (dialog.storeSettings(xdg))
        notifyShell(xdg);
    if (!document)
        return;
    document->mutableRecord().geneticCode = settings::geneticCode;
    const CRange hint(CRange::HintSettings, 0, 0, 0);
    document->UpdateAllViews(nullptr, &hint);
}

/*
 * Builds the sequence-export format controls from the settings and writes them back on confirm.
 * formatChosen and setFormat keep the shown fields in step with the chosen format, and they hold
 * each format's typed extension while the user switches between formats. store copies everything
 * into the settings. Only the batch form builds the format list, the extension field and the name
 * buttons, so their uses sit behind null or kind checks.
 */
#include "export_format_controls.h"

#include "batch_trim_controls.h"
#include "defaults_dlg.h"
#include "export_session.h"

#include "export/sequence_export.h"
#include "platform/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The layout fields take numbers of up to four digits.
constexpr int layoutDigits = 4;
} // namespace

// The stored extension goes in with the format, and exportExtension chooses between it and the
// built-in one.
QString exportExtensionOf(ExportFormat format)
{
    SequenceExportSettings chosen;
    chosen.format = format;
    chosen.extension = settings::exportExtensions[size_t(format)];
    return exportExtension(chosen);
}

ExportFormatControls::ExportFormatControls(Kind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_format(exportFormatFromValue(settings::exportFormat))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (kind == Kind::batch)
        column->addWidget(formatFields());
    column->addWidget(layoutFields());
    if (kind == Kind::batch)
        column->addWidget(nameChoice());
    // Called last because it shows or hides the layout fields and the name buttons, so both must
    // already exist.
    setFormat(m_format);
}

QWidget* ExportFormatControls::formatFields()
{
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    m_formatList = new QComboBox;
    for (int32_t i = 0; i < exportFormatCount; ++i) {
        m_formatList->addItem(exportFileTypeName(ExportFormat(i)));
        // The extension each field starts with is kept, so store can later tell which ones the
        // user changed.
        m_shownExtensions[size_t(i)] = exportExtensionOf(ExportFormat(i));
    }
    m_typedExtensions = m_shownExtensions;
    m_extension = new QLineEdit;
    m_extension->setMaxLength(exportExtensionMaxLength);
    form->addRow(QStringLiteral("Save as type:"), m_formatList);
    form->addRow(QStringLiteral("Extension:"), m_extension);
    // Set before the signal is connected, so building the controls does not run formatChosen.
    m_formatList->setCurrentIndex(int(m_format));
    m_extension->setText(m_typedExtensions[size_t(m_format)]);
    connect(m_formatList, &QComboBox::currentIndexChanged, this, [this](int index) { formatChosen(index); });
    return fields;
}

QWidget* ExportFormatControls::layoutFields()
{
    m_layoutFields = new QWidget;
    auto* grid = new QGridLayout(m_layoutFields);
    grid->setContentsMargins(0, 0, 0, 0);
    m_blockSize = numberEdit(layoutDigits);
    m_blocksPerLine = numberEdit(layoutDigits);
    m_numbering = new QCheckBox(QStringLiteral("&Base Numbering"));
    m_blockSize->setText(QString::number(settings::exportBlock));
    m_blocksPerLine->setText(QString::number(settings::exportBPL));
    m_numbering->setChecked(settings::exportNumbering);
    grid->addWidget(new QLabel(QStringLiteral("Bases per Block:")), 0, 0);
    grid->addWidget(m_blockSize, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Blocks per Line:")), 1, 0);
    grid->addWidget(m_blocksPerLine, 1, 1);
    grid->addWidget(m_numbering, 2, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    return m_layoutFields;
}

QWidget* ExportFormatControls::nameChoice()
{
    m_nameChoice = new QWidget;
    auto* column = new QVBoxLayout(m_nameChoice);
    column->setContentsMargins(0, 0, 0, 0);
    m_storedName = new QRadioButton(QStringLiteral("Use sequence name stored in each file"));
    m_fileName = new QRadioButton(QStringLiteral("Derive sequence name from each file name"));
    // The group makes the two buttons exclusive, and being parented to the panel it is deleted
    // with it.
    auto* group = new QButtonGroup(m_nameChoice);
    group->addButton(m_storedName);
    group->addButton(m_fileName);
    (settings::useFilename ? m_fileName : m_storedName)->setChecked(true);
    column->addWidget(m_storedName);
    column->addWidget(m_fileName);
    return m_nameChoice;
}

void ExportFormatControls::formatChosen(int index)
{
    // A position outside the formats, such as -1 from an emptied list, changes nothing.
    if (index < 0 || index >= exportFormatCount)
        return;
    // The field's text belongs to the format being left and is kept here so it comes back on
    // return: type an extension, pick another format, pick the first one again, and the typed text
    // reappears.
    m_typedExtensions[size_t(m_format)] = m_extension->text();
    setFormat(ExportFormat(index));
    m_extension->setText(m_typedExtensions[size_t(index)]);
}

void ExportFormatControls::setFormat(ExportFormat format)
{
    // The single form has no list, so the format is applied at once.
    if (m_formatList && m_formatList->currentIndex() != int(format)) {
        m_formatList->setCurrentIndex(int(format)); // comes back through formatChosen
        return;
    }
    m_format = format;
    m_layoutFields->setVisible(format == ExportFormat::formatted);
    // The name buttons show for FASTA and for each format after it in the enum's order.
    if (m_nameChoice)
        m_nameChoice->setVisible(int(format) >= int(ExportFormat::fasta));
}

bool ExportFormatControls::showsLayout() const
{
    // Uses isHidden rather than isVisible, so the answer follows setFormat even before the window
    // is shown.
    return !m_layoutFields->isHidden();
}

bool ExportFormatControls::showsNameChoice() const
{
    return m_nameChoice && !m_nameChoice->isHidden();
}

void ExportFormatControls::store() const
{
    settings::exportFormat = int32_t(m_format);
    settings::exportBlock = numberIn(*m_blockSize);
    settings::exportBPL = numberIn(*m_blocksPerLine);
    settings::exportNumbering = m_numbering->isChecked();
    // The single form has no name buttons or extension field, so it stops here.
    if (m_kind == Kind::single)
        return;
    settings::useFilename = m_fileName->isChecked();
    // The field holds the chosen format's latest text, which m_typedExtensions lacks until the
    // next switch. A copy takes it because store is const.
    std::array<QString, exportFormatCount> typed = m_typedExtensions;
    typed[size_t(m_format)] = m_extension->text();
    // Only what the user changed is stored, so an untouched format keeps
    // following its built-in extension.
    for (size_t i = 0; i < typed.size(); ++i)
        if (typed[i] != m_shownExtensions[i])
            settings::exportExtensions[i] = storedExportExtension(typed[i]);
}

/*
 * Builds the BLAST search dialog, fills it from the BlastSettings it is handed, and keeps the
 * database list, the database ID field and the word sizes in step with the chosen program. The
 * constructor makes the controls, lays them out, fills them and only then connects their signals,
 * so filling does not run the handlers. m_databaseIdValue carries the database ID across program
 * changes, list choices and typing. Send reads the controls into a BlastForm, passes it to
 * blastRequestStart and accepts the dialog.
 */
#include "blast_dlg.h"

#include "blast_addresses.h"
#include "blast_choices.h"
#include "blast_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Names the control and hands it back, so creating and naming fit in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void fillItems(QComboBox& box, std::span<const char* const> items)
{
    for (const char* item : items)
        box.addItem(QString::fromLatin1(item));
}

QString gapCostsText(GapCosts costs)
{
    return QStringLiteral("Open: %1   Extend: %2").arg(costs.open).arg(costs.extend);
}

bool isBlastn(int32_t program)
{
    return static_cast<BlastProgram>(program) == BlastProgram::blastn;
}
} // namespace

// settings is held by reference, so it must outlive the dialog; the database ID starts from the
// stored blastDatabase.
CBlastDlg::CBlastDlg(QWidget* parent, QueryRange range, int32_t sequenceLength, BlastSettings& settings)
    : QDialog(parent), m_settings(settings), m_range(range), m_sequenceLength(sequenceLength),
      m_databaseIdValue(settings.blastDatabase)
{
    setWindowTitle(QStringLiteral("BLAST Search"));
    makeControls();
    layOut();
    showSettings();
    fillProgramLists();
    connectControls();
}

void CBlastDlg::makeControls()
{
    m_url = named(new QLineEdit, "url");
    m_default = named(new QPushButton(QStringLiteral("Default")), "default");
    // Keeps Enter in a field from pressing Default instead of Send, the dialog's default button.
    m_default->setAutoDefault(false);
    m_program = named(new QComboBox, "program");
    m_from = named(new QLineEdit, "from");
    m_to = named(new QLineEdit, "to");
    m_expect = named(new QComboBox, "expect");
    m_expect->setEditable(true);
    // The field lengths are capped by blastExpectMaxLength and databaseIdMaxLength.
    m_expect->lineEdit()->setMaxLength(int(blastExpectMaxLength));
    m_database = named(new QComboBox, "database");
    m_databaseId = named(new QLineEdit, "databaseId");
    m_databaseId->setMaxLength(int(databaseIdMaxLength));
    m_wordSize = named(new QComboBox, "wordSize");
    m_matrix = named(new QComboBox, "matrix");
    m_gapCosts = named(new QComboBox, "gapCosts");
    m_browser = named(new QCheckBox(QStringLiteral(
                          "Submit sequence via default web browser (length limit may be under 2000 bp)")),
                      "browser");
    m_lowComplexity = named(new QCheckBox(QStringLiteral("Low complexity")), "lowComplexity");
    m_maskLookupOnly = named(new QCheckBox(QStringLiteral("Mask for lookup table only")), "maskLookupOnly");
    m_send = named(new QPushButton(QStringLiteral("Send")), "send");
    m_send->setDefault(true);
    m_cancel = named(new QPushButton(QStringLiteral("Cancel")), "cancel");
}

void CBlastDlg::layOut()
{
    auto* address = new QHBoxLayout;
    address->addWidget(m_url, 1);
    address->addWidget(m_default);
    auto* range = new QHBoxLayout;
    range->addWidget(m_from);
    range->addWidget(m_to);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("URL:"), address);
    form->addRow(QStringLiteral("Search Type:"), m_program);
    form->addRow(QStringLiteral("Database:"), m_database);
    form->addRow(QStringLiteral("Database ID:"), m_databaseId);
    form->addRow(QStringLiteral("From / To:"), range);
    form->addRow(QStringLiteral("Expect:"), m_expect);
    form->addRow(QStringLiteral("Word size:"), m_wordSize);
    form->addRow(QStringLiteral("Matrix:"), m_matrix);
    form->addRow(QStringLiteral("Gap costs:"), m_gapCosts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_lowComplexity);
    layout->addWidget(m_maskLookupOnly);
    layout->addWidget(m_browser);
    layout->addLayout(buttons);
}

void CBlastDlg::connectControls()
{
    connect(m_default, &QPushButton::clicked, this, [this] { m_url->setText(defaultBlastUrl()); });
    connect(m_program, &QComboBox::currentIndexChanged, this, [this] { fillProgramLists(); });
    connect(m_database, &QComboBox::currentIndexChanged, this, [this](int entry) { databaseChosen(entry); });
    connect(m_databaseId, &QLineEdit::textEdited, this, [this](const QString& text) { databaseIdTyped(text); });
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CBlastDlg::showSettings()
{
    m_url->setText(m_settings.blastUrl);
    fillItems(*m_program, blastProgramItems());
    // Set before currentIndexChanged is connected, which is why the constructor calls
    // fillProgramLists itself.
    m_program->setCurrentIndex(m_settings.blastProgram);
    // first is shown plus one and end as it is, so a range with first 0 and end 250 reads 1 to
    // 250; the widening to qint64 keeps first + 1 from overflowing.
    m_from->setText(QString::number(qint64(m_range.first) + 1));
    m_to->setText(QString::number(m_range.end));
    fillItems(*m_expect, blastExpectItems());
    if (m_settings.blastExpect.isEmpty())
        m_expect->setCurrentIndex(0);
    else
        m_expect->setCurrentText(m_settings.blastExpect);
    for (const GapCosts costs : blastGapCosts())
        m_gapCosts->addItem(gapCostsText(costs));
    m_gapCosts->setCurrentIndex(m_settings.blastGapCosts);
    fillItems(*m_matrix, blastMatrices());
    m_matrix->setCurrentIndex(m_settings.blastMatrix);
    m_browser->setChecked(m_settings.blastBrowser);
    m_lowComplexity->setChecked(m_settings.lowComplexity);
    m_maskLookupOnly->setChecked(m_settings.maskLookupOnly);
}

// The databases and word sizes of the program now chosen; the database ID
// moves to what this program's table offers in its place.
void CBlastDlg::fillProgramLists()
{
    const int32_t program = m_program->currentIndex();
    // The choice is made before the list is cleared, against the ID carried over from the previous
    // program.
    const DatabaseChoice choice = chooseDatabase(program, m_databaseIdValue);
    m_databaseIdValue = choice.id;
    {
        // Blocked so that clearing and refilling do not call databaseChosen with passing indexes,
        // which would overwrite m_databaseIdValue.
        const QSignalBlocker quiet(m_database);
        m_database->clear();
        for (const BlastDatabase& database : blastDatabases(program))
            m_database->addItem(QString::fromLatin1(database.description));
        // Appended after the table, at the table size, the same index databaseEntry and
        // chooseDatabase give for an ID not in the table.
        m_database->addItem(userSpecifiedItem);
        m_database->setCurrentIndex(choice.entry);
    }
    showDatabaseId();
    m_wordSize->clear();
    fillItems(*m_wordSize, blastWordSizes(program));
    // blastn and the translated programs have different word-size lists, so each keeps its own
    // stored index.
    m_wordSize->setCurrentIndex(isBlastn(program) ? m_settings.blastWordSize : m_settings.otherWordSize);
    // Matrix and gap costs apply only to the translated programs and are greyed out for blastn.
    m_matrix->setEnabled(!isBlastn(program));
    m_gapCosts->setEnabled(!isBlastn(program));
}

// An entry of the table gives its ID; "User-specified" asks for one, so a
// table's ID shown until then goes away.
void CBlastDlg::databaseChosen(int entry)
{
    const std::span<const BlastDatabase> table = blastDatabases(m_program->currentIndex());
    if (entry >= 0 && size_t(entry) < table.size()) {
        m_databaseIdValue = QString::fromLatin1(table[size_t(entry)].id);
    } else {
        // Clears only an ID that belongs to this table; an ID the user typed earlier stays in the
        // field.
        if (size_t(databaseEntry(m_program->currentIndex(), m_databaseIdValue)) < table.size())
            m_databaseIdValue.clear();
        // The cursor moves to the ID field so the user can type an ID.
        m_databaseId->setFocus();
    }
    showDatabaseId();
}

void CBlastDlg::databaseIdTyped(const QString& text)
{
    // textEdited fires on the user's typing only, not on the setText in showDatabaseId, so the two
    // do not feed each other.
    m_databaseIdValue = text;
    const QSignalBlocker quiet(m_database);
    // A typed table ID selects its entry, and any other text selects "User-specified"; the blocker
    // stops databaseChosen from replacing what is being typed.
    m_database->setCurrentIndex(databaseEntry(m_program->currentIndex(), text));
}

void CBlastDlg::showDatabaseId()
{
    m_databaseId->setText(m_databaseIdValue);
}

BlastForm CBlastDlg::form() const
{
    BlastForm form;
    form.urlText = m_url->text();
    form.program = m_program->currentIndex();
    // The ID is taken from the field's text, not from m_databaseIdValue.
    form.databaseIdText = m_databaseId->text();
    form.databaseEntry = m_database->currentIndex();
    form.fromText = m_from->text();
    form.toText = m_to->text();
    form.expectText = m_expect->currentText();
    form.wordSizeIndex = m_wordSize->currentIndex();
    form.matrixIndex = m_matrix->currentIndex();
    form.gapCostsIndex = m_gapCosts->currentIndex();
    form.browser = m_browser->isChecked();
    form.lowComplexity = m_lowComplexity->isChecked();
    form.maskLookupOnly = m_maskLookupOnly->isChecked();
    return form;
}

void CBlastDlg::send()
{
    // The result is kept in m_start before accept closes the dialog with an accepted result.
    m_start = blastRequestStart(form(), m_range, m_sequenceLength, m_settings);
    accept();
}

/*
 * Edits one LumicallAdvancedSettings record in a dialog that works on its own copy. The
 * constructor copies the record, creates the buttons, builds every field control through
 * RecordControls, which ties each control to a member of the record, and then shows the copy. Save
 * reads all controls into a second copy and replaces the dialog's record and accepts only when
 * every number is in range. Reset puts the defaults into the dialog's copy and shows them again.
 * runLumicallAdvOptDlg runs the dialog on the application's record and writes back only when the
 * dialog is accepted.
 */
#include "lumicall_adv_opt_dlg.h"

#include "enhancement_settings.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
using A = LumicallAdvancedSettings;
} // namespace

CLumicallAdvOptDlg::CLumicallAdvOptDlg(QWidget* parent, const LumicallAdvancedSettings& settings)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(u"Lumicall Advanced Settings"_s);
    // makeControls must run first, because layOut places the three buttons it creates.
    makeControls();
    layOut();
    // Only after layOut have any controls been registered; showing earlier would fill nothing.
    m_controls.show(m_settings);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { reset(); });
}

void CLumicallAdvOptDlg::makeControls()
{
    m_save = namedControl(new QPushButton(u"Save"_s), "save");
    // Enter saves; Reset is kept from becoming the default when it has the focus, so Enter never
    // resets by accident.
    m_save->setDefault(true);
    m_cancel = namedControl(new QPushButton(u"Cancel"_s), "cancel");
    m_reset = namedControl(new QPushButton(u"Reset"_s), "reset");
    m_reset->setAutoDefault(false);
}

void CLumicallAdvOptDlg::layOut()
{
    // Each c.choice, c.number or c.flag call both creates a control and records its field. The
    // order of the number calls here is therefore the order read checks ranges, and the first box
    // out of range is the one that gets the focus.
    RecordControls<A>& c = m_controls;
    auto* numbers = new QFormLayout;
    numbers->addRow(u"Signal start peak"_s, c.choice("signalStart", offeredTexts(signalStartChoices()), &A::signalStartText));
    // An empty label places the box alone; -999..999 is the only range in this dialog that admits
    // negatives.
    numbers->addRow(u"Good base improvement"_s,
                    labelledBoxes({{{}, c.number("goodBaseImprovement", &A::goodBaseImprovement, -999, 999)}}));
    numbers->addRow(u"Good quality threshold"_s, labelledBoxes({{{}, c.number("goodQuality", &A::goodQuality, 0, 99)}}));
    numbers->addRow(u"Skip short/pcr base"_s, labelledBoxes({{{}, c.number("skipShortPcr", &A::skipShortPcr, 0, 2000)}}));
    numbers->addRow(u"Clear range trim"_s, labelledBoxes({{u"start"_s, c.number("clearStart", &A::clearStart, 0, 2000)},
                                                         {u"end"_s, c.number("clearEnd", &A::clearEnd, 0, 2000)}}));
    numbers->addRow(u"Extra smoothing"_s, labelledBoxes({{u"level"_s, c.number("smoothLevel", &A::smoothLevel, 1, 9)},
                                                        {u"base"_s, c.number("smoothBase", &A::smoothBase, 0, 2000)}}));
    numbers->addRow(u"Secondary noise peaks"_s,
                    labelledBoxes({{{}, c.number("secondaryNoisePeaks", &A::secondaryNoisePeaks, 0, 99)}}));
    numbers->addRow(u"Extra baseline"_s, labelledBoxes({{{}, c.number("extraBaseline", &A::extraBaseline, 0, 99)}}));

    // Collected in an array only to be placed in the grid; RecordControls already holds the
    // bindings.
    QCheckBox* const flagBoxes[] = {
        c.flag("forceProcessing", u"Force processing"_s, &A::forceProcessing),
        c.flag("trimImprovedOnly", u"Trim improved traces only"_s, &A::trimImprovedOnly),
        c.flag("stealthMode", u"Stealth mode"_s, &A::stealthMode),
        c.flag("noiseRawData", u"Noise raw data"_s, &A::noiseRawData),
        c.flag("noPeakResolution", u"No peak resolution"_s, &A::noPeakResolution),
        c.flag("simpleMixedBasecall", u"Simple mixed basecall"_s, &A::simpleMixedBasecall),
        c.flag("extraNormalization", u"Extra normalization"_s, &A::extraNormalization),
        c.flag("inputOverwrite", u"Input overwrite"_s, &A::inputOverwrite),
        c.flag("useEditedBasecalls", u"Use edited basecalls"_s, &A::useEditedBasecalls),
        c.flag("setAbiLimits", u"Set abi limits"_s, &A::setAbiLimits),
        c.flag("encryptUploads", u"Encrypt uploads"_s, &A::encryptUploads),
    };
    auto* flags = new QGridLayout;
    constexpr int flagColumns = 2;
    int index = 0;
    for (QCheckBox* box : flagBoxes) {
        // Two columns: the eleven boxes fill rows 0 to 5, and index 10 lands at row 5, column 0,
        // leaving that row's right cell empty.
        flags->addWidget(box, index / flagColumns, index % flagColumns);
        ++index;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    // Passing this installs the layout on the dialog, so every widget in the nested layouts
    // becomes a child of the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addLayout(flags);
    layout->addLayout(buttons);
    // Runs last, when every number box is a child of the dialog; before that findChildren would
    // miss them.
    narrowNumberBoxes(*this);
}

void CLumicallAdvOptDlg::save()
{
    // read can stop halfway through a record, so it fills a copy. On a bad number the copy is
    // dropped, m_settings stays as it was and the dialog stays open.
    LumicallAdvancedSettings read = m_settings;
    if (!m_controls.read(read))
        return;
    m_settings = read;
    accept();
}

void CLumicallAdvOptDlg::reset()
{
    // Reset does not close the dialog; Cancel afterwards still discards the defaults, because the
    // caller writes back only on acceptance.
    resetLumicallAdvancedSettings(m_settings);
    m_controls.show(m_settings);
}

void runLumicallAdvOptDlg(QWidget* parent)
{
    LumicallAdvancedSettings& settings = enhancementSettings().advanced;
    CLumicallAdvOptDlg dialog(parent, settings);
    // exec is modal; the application's record changes only when Save accepted.
    if (dialog.exec() == QDialog::Accepted)
        settings = dialog.settings();
}

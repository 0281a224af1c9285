/*
 * Builds the Lumicall settings dialog on a copy of the settings. RecordControls binds each box to
 * a LumicallSettings member, shows the copy on construction and after Reset, and reads it back on
 * Save. Save keeps the read values only when the read succeeds and any given output folder exists,
 * then accepts. runLumicallOptDlg writes the copy back to the application's settings only on
 * acceptance, while the Proxy button opens the proxy editor at once, outside Save and Cancel.
 */
#include "lumicall_opt_dlg.h"

#include "enhancement_settings.h"
#include "proxy_prompt.h"

#include "platform/ui_services.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
using S = LumicallSettings;

// One number box in a trim row. column picks its label and edit cells, so value, bases and window
// line up across rows even when a row leaves one out.
struct TrimBox {
    int column; // 0 value, 1 bases, 2 window
    QString label;
    QLineEdit* edit;
};
} // namespace

CLumicallOptDlg::CLumicallOptDlg(QWidget* parent, const LumicallSettings& settings)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(u"Lumicall Settings"_s);
    makeControls();
    layOut();
    // The boxes come from the c.choice, c.number and c.flag calls in layOut, so the copy is shown
    // only after that.
    m_controls.show(m_settings);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { reset(); });
    connect(m_proxy, &QPushButton::clicked, this, [this] { editProxySettings(this); });
}

void CLumicallOptDlg::makeControls()
{
    m_save = namedControl(new QPushButton(u"Save"_s), "save");
    m_save->setDefault(true);
    m_cancel = namedControl(new QPushButton(u"Cancel"_s), "cancel");
    m_reset = namedControl(new QPushButton(u"Reset"_s), "reset");
    m_proxy = namedControl(new QPushButton(u"Proxy"_s), "proxy");
    // Reset and Proxy don't become the default when focused, so Return keeps going to Save.
    for (QPushButton* button : {m_reset, m_proxy})
        button->setAutoDefault(false);
}

void CLumicallOptDlg::layOut()
{
    RecordControls<S>& c = m_controls;
    auto* outputs = new QFormLayout;
    outputs->addRow(u"Trace file output"_s, c.choice("traceOutput", offeredTexts(traceOutputChoices()), &S::traceOutputText));
    outputs->addRow(u".seq file output"_s, c.choice("seqOutput", offeredTexts(seqOutputChoices()), &S::seqOutputText));
    outputs->addRow(u".phd.1 file output"_s, c.choice("phdOutput", offeredTexts(phdOutputChoices()), &S::phdOutputText));
    outputs->addRow(u"Basecaller"_s, c.choice("basecaller", offeredTexts(basecallerChoices()), &S::basecallerText));
    outputs->addRow(u"N base threshold"_s, labelledBoxes({{{}, c.number("nThreshold", &S::nThreshold, 0, 99)}}));
    outputs->addRow(u"Mixed peak threshold"_s,
                    labelledBoxes({{{}, c.number("mixedPeak", &S::mixedPeak, 0, 100)}, {u"0...102%"_s, nullptr}}));
    outputs->addRow(u"Fuse trace at base"_s, labelledBoxes({{{}, c.number("fuseTrace", &S::fuseTrace, 0, 999)}}));
    outputs->addRow(u"Fuse basecall at base"_s,
                    labelledBoxes({{{}, c.number("fuseBasecall", &S::fuseBasecall, 0, 300)}}));

    // The value, bases and window boxes of the three trims line up in columns.
    auto* trims = new QGroupBox;
    auto* trimGrid = new QGridLayout(trims);
    const auto trimRow = [trimGrid](int row, const QString& name, std::initializer_list<TrimBox> boxes) {
        trimGrid->addWidget(new QLabel(name), row, 0);
        for (const TrimBox& box : boxes) {
            // A box in column c takes grid column 1+2c for its label and 2+2c for its edit. For
            // example, window (2) uses columns 5 and 6, and column 0 holds the row name.
            trimGrid->addWidget(new QLabel(box.label), row, 1 + 2 * box.column, Qt::AlignRight);
            trimGrid->addWidget(box.edit, row, 2 + 2 * box.column);
        }
    };
    trimRow(0, u"Q average trim"_s, {{0, u"value"_s, c.number("qAvgValue", &S::qAvgValue, 0, 99)},
                                      {2, u"window"_s, c.number("qAvgWindow", &S::qAvgWindow, 0, 2000)}});
    trimRow(1, u"N base trim"_s, {{1, u"bases"_s, c.number("nTrimBases", &S::nTrimBases, 0, 2000)},
                                   {2, u"window"_s, c.number("nTrimWindow", &S::nTrimWindow, 0, 2000)}});
    trimRow(2, u"Q count trim"_s, {{0, u"value"_s, c.number("qCountValue", &S::qCountValue, 0, 99)},
                                    {1, u"bases"_s, c.number("qCountBases", &S::qCountBases, 0, 2000)},
                                    {2, u"window"_s, c.number("qCountWindow", &S::qCountWindow, 0, 2000)}});
    // Column 7, right of the last edit, takes the spare width, so the boxes keep their size.
    trimGrid->setColumnStretch(7, 1);

    auto* flags = new QHBoxLayout;
    flags->addWidget(c.flag("trueProfile", u"True profile"_s, &S::trueProfile));
    flags->addWidget(c.flag("skipShortTraces", u"Skip short traces"_s, &S::skipShortTraces));
    flags->addWidget(c.flag("trim3EndOnly", u"Trim 3' end only"_s, &S::trim3EndOnly));
    flags->addWidget(c.flag("cleanBaseline", u"Clean baseline"_s, &S::cleanBaseline));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reset);
    buttons->addWidget(m_proxy);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(outputs);
    layout->addWidget(trims);
    layout->addLayout(flags);
    layout->addLayout(buttons);
    // Called last, once every number box belongs to the dialog.
    narrowNumberBoxes(*this);
}

void CLumicallOptDlg::save()
{
    // Reads into a copy, so a failed read or a rejected folder leaves m_settings unchanged.
    LumicallSettings read = m_settings;
    if (!m_controls.read(read))
        return;
    // An empty output folder is allowed and selects the subfolder mode. A non-empty one must
    // exist.
    if (!read.outputDir.isEmpty() && !QFileInfo::exists(read.outputDir)) {
        uiServices().messageBox(u"Folder is not accessible or does not exist."_s, MessageIcon::warning);
        return;
    }
    m_settings = read;
    accept();
}

void CLumicallOptDlg::reset()
{
    // Reset changes only the dialog's copy; nothing reaches the stored settings until Save.
    resetLumicallSettings(m_settings);
    m_controls.show(m_settings);
}

void runLumicallOptDlg(QWidget* parent)
{
    LumicallSettings& settings = enhancementSettings().basic;
    CLumicallOptDlg dialog(parent, settings);
    // Cancel or closing the dialog leaves the settings untouched.
    if (dialog.exec() == QDialog::Accepted)
        settings = dialog.settings();
}

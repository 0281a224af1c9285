/*
 * Builds the program's page of the print dialog and keeps it in step with the saved print
 * settings. The constructor builds the controls before loading them, because loading sets controls
 * that must already exist. Each control gets an object name, so it can be looked up by name.
 * Toggling the fit box writes settings::printFit at once and turns the X box off or on.
 * storeSettings copies every control back into the settings, fit included.
 */
#include "print_options_tab.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace {

// The settings hold unsigned numbers in signed 32-bit fields.
QSpinBox* percentBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // Only the non-negative half of int32, so every value read back fits the signed field and
    // reads the same as unsigned.
    box->setRange(0, INT32_MAX);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

// Any button type built from a label and a parent, given an object name.
template <class Button>
Button* namedButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new Button(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

PrintOptionsTab::PrintOptionsTab(QWidget* parent, Form form) : QWidget(parent)
{
    // Qt's dialog has an "Options" page of its own.
    setWindowTitle(QStringLiteral("Printout"));
    buildControls(form);
    loadSettings();
}

void PrintOptionsTab::buildControls(Form form)
{
    m_fit = namedButton<QCheckBox>(this, QStringLiteral("&Fit to one page"), "fit");
    m_setZoom = namedButton<QRadioButton>(this, QStringLiteral("Set Zoom:"), "setZoom");
    m_windowZoom = namedButton<QRadioButton>(this, QStringLiteral("&Use Window Zoom"), "windowZoom");
    m_xZoom = percentBox(this, "xZoom");
    m_yZoom = percentBox(this, "yZoom");
    m_bold = namedButton<QCheckBox>(this, QStringLiteral("&Bold Font"), "bold");
    m_wideMargins = namedButton<QCheckBox>(this, QStringLiteral("&Wide Margins"), "wideMargins");
    // Only the setup form's label has a mnemonic: the & makes Alt+T check the box.
    const QString trims = form == Form::setup ? QStringLiteral("Use &Trims") : QStringLiteral("Use trims");
    m_useTrims = namedButton<QCheckBox>(this, trims, "useTrims");
    // Connected before loadSettings, so a change of the box during loading already reaches
    // fitChosen.
    connect(m_fit, &QCheckBox::toggled, this, [this](bool fit) { fitChosen(fit); });

    // The two radio buttons end up children of this group box and so exclude each other.
    auto* zoom = new QGroupBox(QStringLiteral("Zoom"), this);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("X:"), m_xZoom);
    boxes->addRow(QStringLiteral("Y:"), m_yZoom);
    auto* zoomLayout = new QVBoxLayout(zoom);
    zoomLayout->addWidget(m_setZoom);
    zoomLayout->addLayout(boxes);
    zoomLayout->addWidget(m_windowZoom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fit);
    layout->addWidget(zoom);
    layout->addWidget(m_bold);
    layout->addWidget(m_wideMargins);
    layout->addWidget(m_useTrims);
    layout->addStretch();
}

void PrintOptionsTab::loadSettings()
{
    // Both radio buttons are set explicitly, so neither depends on the other's default.
    m_setZoom->setChecked(!settings::printWindowZoom);
    m_windowZoom->setChecked(settings::printWindowZoom);
    m_xZoom->setValue(settings::printXZoom);
    m_yZoom->setValue(settings::printYZoom);
    m_bold->setChecked(settings::printBold);
    m_wideMargins->setChecked(settings::largeMargin);
    m_useTrims->setChecked(settings::printCutoffs);
    // setChecked emits toggled only on a change.
    m_fit->setChecked(settings::printFit);
    // So the X box's state is set even when the fit box was already in the saved state.
    fitChosen(settings::printFit);
}

// Choosing the range keeps "Print Fit" in step at once, as the dialog's
// other range buttons would.
void PrintOptionsTab::fitChosen(bool fit)
{
    settings::printFit = fit;
    m_xZoom->setEnabled(!fit);
}

void PrintOptionsTab::storeSettings() const
{
    // Written again here, though fitChosen has already kept it in step.
    settings::printFit = m_fit->isChecked();
    settings::printWindowZoom = m_windowZoom->isChecked();
    // Spin values are never negative, given the range set in percentBox.
    settings::printXZoom = m_xZoom->value();
    settings::printYZoom = m_yZoom->value();
    settings::printBold = m_bold->isChecked();
    settings::largeMargin = m_wideMargins->isChecked();
    settings::printCutoffs = m_useTrims->isChecked();
}

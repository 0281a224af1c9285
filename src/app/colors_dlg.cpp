#include "colors_dlg.h"

#include "color_swatch.h"

#include "platform/settings.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui_services.h"
#include "view/trace_view.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CColorsDlg::CColorsDlg(const TraceColors& colors, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Chromatogram Colors"));
    for (size_t i = 0; i < m_swatches.size(); ++i) {
        auto* swatch = new ColorSwatch;
        swatch->setColor(colors[i]);
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { chooseColor(*swatch); });
        m_swatches[i] = swatch;
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(swatchGroup(QStringLiteral("Bases"), colorG, colorN,
                                  {QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("T"),
                                   QStringLiteral("C"), QStringLiteral("N")}));
    groups->addWidget(swatchGroup(QStringLiteral("Translations"), colorFrame1, colorFrame3,
                                  {QStringLiteral("Frame 1"), QStringLiteral("Frame 2"), QStringLiteral("Frame 3")}));

    auto* buttons = okCancelButtons(*this);
    m_reset = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
    connect(m_reset, &QPushButton::clicked, this, [this] { resetColors(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

QWidget* CColorsDlg::swatchGroup(const QString& title, int first, int last, const QStringList& labels)
{
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    for (int i = first; i <= last; ++i)
        form->addRow(labels[i - first], m_swatches[size_t(i)]);
    return group;
}

TraceColors CColorsDlg::colors() const
{
    TraceColors result{};
    for (size_t i = 0; i < m_swatches.size(); ++i)
        result[i] = m_swatches[i]->color();
    return result;
}

void CColorsDlg::chooseColor(ColorSwatch& swatch)
{
    if (const std::optional<ColorRef> chosen = uiServices().chooseColor(swatch.color()))
        swatch.setColor(*chosen);
}

void CColorsDlg::resetColors()
{
    for (size_t i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setColor(defaultTraceColors[i]);
}

void runColorsDialog(QWidget* parent)
{
    CColorsDlg dialog(settings::traceColors, parent);
    if (dialog.exec() == QDialog::Accepted)
        settings::traceColors = dialog.colors();
    RefreshAllViews();
}

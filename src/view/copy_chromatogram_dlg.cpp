#include "copy_chromatogram_dlg.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

namespace {

// The settings hold unsigned numbers in signed 32-bit fields, so a box
// takes any value from 0 up to what such a field can hold.
QSpinBox* numberBox(QWidget* parent, const char* name, const QString& suffix)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, INT32_MAX);
    box->setSuffix(suffix);
    return box;
}

} // namespace

CExportCgDlg::CExportCgDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Copy Chromatogram"));
    buildControls();
    loadSettings();
}

void CExportCgDlg::buildControls()
{
    m_xScale = numberBox(this, "xScale", QStringLiteral(" %"));
    m_yScale = numberBox(this, "yScale", QStringLiteral(" %"));
    m_pen = numberBox(this, "pen", {});
    m_numbers = new QCheckBox(QStringLiteral("&Include Base Numbers"), this);
    m_numbers->setObjectName(QStringLiteral("numbers"));
    auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(copy, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("X Scaling"), m_xScale);
    fields->addRow(QStringLiteral("Y Scaling"), m_yScale);
    fields->addRow(QStringLiteral("Pen Width"), m_pen);
    fields->addRow(m_numbers);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void CExportCgDlg::loadSettings()
{
    m_xScale->setValue(settings::pictureXScale);
    m_yScale->setValue(settings::pictureYScale);
    m_pen->setValue(settings::picturePen);
    m_numbers->setChecked(settings::pictureNumbering != 0);
}

PictureOptions CExportCgDlg::options() const
{
    PictureOptions options;
    options.xScale = m_xScale->value();
    options.yScale = m_yScale->value();
    options.penWidth = m_pen->value();
    options.numbers = m_numbers->isChecked();
    return options;
}

void CExportCgDlg::accept()
{
    const PictureOptions chosen = options();
    settings::pictureXScale = chosen.xScale;
    settings::pictureYScale = chosen.yScale;
    settings::picturePen = chosen.penWidth;
    settings::pictureNumbering = chosen.numbers ? 1 : 0;
    QDialog::accept();
}

#include "batch_trim_controls.h"

#include "focus_ticks.h"

#include "platform/settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
// Nine digits always fit the 32-bit settings.
constexpr int trimDigits = 9;

QString shownUnlessZero(int32_t value)
{
    return value == 0 ? QString() : QString::number(value);
}
} // namespace

QLineEdit* numberEdit(int digits)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(digits);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (std::min(digits, 6) + 2) + 12);
    return edit;
}

int32_t numberIn(const QLineEdit& edit)
{
    return edit.text().toInt();
}

BatchTrimControls::BatchTrimControls(QWidget* parent) : QGroupBox(QStringLiteral("Trimming"), parent)
{
    m_removeVector = new QCheckBox(QStringLiteral("Remove vector sequences if found"));
    m_trimQuality = new QCheckBox(QStringLiteral("Trim until average quality of"));
    m_minQuality = numberEdit(trimDigits);
    m_window = numberEdit(trimDigits);
    m_fixedTrims = new QCheckBox(QStringLiteral("If untrimmed then trim"));
    m_trim5 = numberEdit(trimDigits);
    m_length = numberEdit(trimDigits);

    m_removeVector->setChecked(settings::removeVector);
    m_trimQuality->setChecked(settings::trimQuality);
    m_minQuality->setText(QString::number(settings::exportMinQ));
    m_window->setText(QString::number(settings::exportWindow));
    m_fixedTrims->setChecked(settings::exportTrim5Opt);
    m_trim5->setText(shownUnlessZero(settings::exportTrim5));
    m_length->setText(shownUnlessZero(settings::exportLength));
    tickOnFocus(*m_trim5, *m_fixedTrims);
    tickOnFocus(*m_length, *m_fixedTrims);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_removeVector, 0, 0, 1, 3);
    grid->addWidget(m_trimQuality, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("is exceeded:")), 2, 0, Qt::AlignRight);
    grid->addWidget(m_minQuality, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("window (bases):")), 3, 0, Qt::AlignRight);
    grid->addWidget(m_window, 3, 1);
    grid->addWidget(m_fixedTrims, 4, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("5' bases:")), 5, 0, Qt::AlignRight);
    grid->addWidget(m_trim5, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("then keep (bases):")), 6, 0, Qt::AlignRight);
    grid->addWidget(m_length, 6, 1);
    grid->setColumnStretch(2, 1);
}

void BatchTrimControls::store() const
{
    settings::removeVector = m_removeVector->isChecked();
    settings::trimQuality = m_trimQuality->isChecked();
    settings::exportMinQ = numberIn(*m_minQuality);
    settings::exportWindow = numberIn(*m_window);
    settings::exportTrim5Opt = m_fixedTrims->isChecked();
    settings::exportTrim5 = numberIn(*m_trim5);
    settings::exportLength = numberIn(*m_length);
}

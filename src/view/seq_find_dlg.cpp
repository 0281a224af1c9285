#include "seq_find_dlg.h"

#include "platform/settings.h"
#include "trace_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPointer<CSeqFindDlg> g_dialog;
// Not a setting: a new session starts with the box cleared.
bool g_reverse = false;

template <class Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

QWidget* (*CSeqFindDlg::currentMainWindow)() = nullptr;

CSeqFindDlg* CSeqFindDlg::instance()
{
    return g_dialog.data();
}

CSeqFindDlg* CSeqFindDlg::openOrActivate()
{
    if (!g_dialog)
        g_dialog = new CSeqFindDlg(currentMainWindow ? currentMainWindow() : nullptr);
    g_dialog->show();
    g_dialog->raise();
    g_dialog->activateWindow();
    return g_dialog.data();
}

CSeqFindDlg::CSeqFindDlg(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Find Sequence"));
    buildControls();
    loadRemembered();
    connectControls();
    updateSearchButtons();
}

void CSeqFindDlg::buildControls()
{
    m_query = named(new QLineEdit(this), "query");
    m_reverse = named(new QCheckBox(QStringLiteral("&Include reverse complement"), this), "reverse");
    m_exact = named(new QRadioButton(QStringLiteral("Match exactly"), this), "exact");
    m_align = named(new QRadioButton(QStringLiteral("Optimal alignment scoring at least"), this), "align");
    m_percent = named(new QLineEdit(this), "percent");
    m_percentSign = named(new QLabel(QStringLiteral("%"), this), "percentSign");
    m_translation = named(new QCheckBox(QStringLiteral("Find in &Translation"), this), "translation");
    m_findFirst = named(new QPushButton(QStringLiteral("&Find First"), this), "findFirst");
    m_findNext = named(new QPushButton(QStringLiteral("Find &Next"), this), "findNext");
    m_findPrevious = named(new QPushButton(QStringLiteral("&Find Previous"), this), "findPrevious");
    m_close = named(new QPushButton(QStringLiteral("&Close"), this), "close");

    auto* fields = new QGridLayout;
    fields->addWidget(m_query, 0, 0, 1, 3);
    fields->addWidget(m_reverse, 1, 0, 1, 3);
    fields->addWidget(m_exact, 2, 0, 1, 3);
    fields->addWidget(m_align, 3, 0);
    fields->addWidget(m_percent, 3, 1);
    fields->addWidget(m_percentSign, 3, 2);
    fields->addWidget(m_translation, 4, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_findFirst, m_findNext, m_findPrevious, m_close})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void CSeqFindDlg::connectControls()
{
    connect(m_query, &QLineEdit::textChanged, this, [this] { updateSearchButtons(); });
    connect(m_percent, &QLineEdit::textEdited, this, [this] { m_align->setChecked(true); });
    connect(m_translation, &QCheckBox::toggled, this, [this](bool on) { onTranslationToggled(on); });
    connect(m_findFirst, &QPushButton::clicked, this, [this] { search(Start::first); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { search(Start::next); });
    connect(m_findPrevious, &QPushButton::clicked, this, [this] { search(Start::previous); });
    connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
}

// The translation box always starts cleared.
void CSeqFindDlg::loadRemembered()
{
    m_query->setText(settings::findText);
    m_reverse->setChecked(g_reverse);
    (settings::findAlign ? m_align : m_exact)->setChecked(true);
    m_percent->setText(QString::number(settings::findScore));
}

void CSeqFindDlg::reject()
{
    settings::findText = m_query->text();
    g_reverse = m_reverse->isChecked();
    settings::findAlign = m_align->isChecked();
    settings::findScore = m_percent->text().toInt();
    QDialog::reject();
}

void CSeqFindDlg::updateSearchButtons()
{
    const bool query = !m_query->text().isEmpty();
    for (QPushButton* button : {m_findFirst, m_findNext, m_findPrevious})
        button->setEnabled(query);
}

// A protein query has no reverse complement and no alignment search.
void CSeqFindDlg::onTranslationToggled(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_reverse, m_exact, m_align, m_percent, m_percentSign})
        control->setEnabled(!on);
}

// A percentage that is not a number counts as 0.
SearchRequest CSeqFindDlg::request(Start start) const
{
    SearchRequest request;
    request.query = m_query->text().toUtf8();
    request.reverse = m_reverse->isChecked();
    request.align = m_align->isChecked();
    request.percent = m_percent->text().toInt();
    request.translation = m_translation->isChecked();
    request.backward = start == Start::previous;
    return request;
}

void CSeqFindDlg::search(Start start)
{
    if (CTraceView* view = CTraceView::current())
        view->findSequence(request(start), start == Start::first);
}

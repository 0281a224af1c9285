/*
 * Modeless window that owns one LumicallBatchRun and shows its progress. The constructor builds a
 * table, a progress bar, a text line and the Stop and Close buttons. It then starts the run with
 * callbacks from postingEvents and refreshes the time estimate with a 125 ms timer. Worker threads
 * call those callbacks, and each callback queues the real work onto this window's thread, where
 * addRow, onProgress and onFinished update the controls. The destructor stops and joins the run
 * before the controls are destroyed.
 */
#include "lumicall_batch_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

namespace {

// Eight estimate refreshes a second while the batch runs.
constexpr int timerPeriodMs = 125;

struct Column {
    const char* title;
    int initialWidth;
};
// Starting widths in pixels; sizeColumns replaces them with widths fitted to the content.
constexpr std::array<Column, 6> columns = {{{"Code", 20},
                                            {"Result", 30},
                                            {"In High QB", 50},
                                            {"Out High QB", 50},
                                            {"Time", 50},
                                            {"Trace File", 200}}};

// The library ends the line with a line feed; a cell shows none.
QString withoutLineEnd(QString text)
{
    // Strips any mix of trailing CR and LF, so "a.ab1\r\n" becomes "a.ab1".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

CLumicallBatchDlg::CLumicallBatchDlg(const QStringList& files, const QString& outputDir, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lumicall Batch Process"));
    setModal(false);
    // A finished batch window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
    // Created after the controls, because the posted callbacks touch them.
    m_run = std::make_unique<LumicallBatchRun>(files, outputDir, postingEvents());
    m_stop->setEnabled(false);
    m_close->setEnabled(true);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CLumicallBatchDlg::showEstimate);
    // If the thread cannot start, the window stays with Stop off, Close on and no timer running.
    if (!m_run->start())
        return;
    // An empty list ends the run at once, so Stop stays off and Close stays on.
    if (!files.isEmpty()) {
        m_stop->setEnabled(true);
        m_close->setEnabled(false);
    }
    m_timer->start(timerPeriodMs);
}

CLumicallBatchDlg::~CLumicallBatchDlg()
{
    // The workers post to this window: they end before it goes.
    m_run->stop();
    // Joins the batch thread, which itself joins any extra workers before it ends.
    m_run->wait();
}

void CLumicallBatchDlg::buildControls()
{
    m_rows = new QTableWidget(0, int(columns.size()), this);
    QStringList titles;
    for (const Column& column : columns)
        titles << QString::fromLatin1(column.title);
    m_rows->setHorizontalHeaderLabels(titles);
    m_rows->verticalHeader()->hide();
    // A report list: one text line per row.
    m_rows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < int(columns.size()); ++i)
        m_rows->setColumnWidth(i, columns[size_t(i)].initialWidth);
    sizeColumns();

    m_textLine = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // Stays at 0 of 1 until the run posts the real total through range.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_stop->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_stop, &QPushButton::clicked, this, &CLumicallBatchDlg::onStop);
    // Close only hides the window; the object lives until the next batch replaces it or the
    // program quits.
    connect(m_close, &QPushButton::clicked, this, &QDialog::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_textLine, 1);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rows, 1);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(720, 360);
}

// Each event becomes a call on the window thread; one that arrives after
// the window has gone is dropped with it.
LumicallBatchEvents CLumicallBatchDlg::postingEvents()
{
    // The queued call runs later on the thread this window belongs to, never on the worker that
    // posted it.
    auto post = [this](auto call) { QMetaObject::invokeMethod(this, call, Qt::QueuedConnection); };
    LumicallBatchEvents events;
    // The result is copied into the queued call, so the worker's own LumicallResult may go out of
    // scope before the row is added.
    events.row = [this, post](const LumicallResult& row) { post([this, row] { addRow(row); }); };
    events.progress = [this, post] { post([this] { onProgress(); }); };
    events.range = [this, post](int total) {
        post([this, total] {
            m_progress->setRange(0, total);
            m_progress->setValue(0);
        });
    };
    events.position = [this, post](int finished) { post([this, finished] { m_progress->setValue(finished); }); };
    // Captures only the text and no window member, so the message box does not depend on the table
    // or the buttons.
    events.error = [post](const QString& text) {
        post([text] { uiServices().messageBox(text, MessageIcon::error); });
    };
    events.finished = [this, post] { post([this] { onFinished(); }); };
    return events;
}

void CLumicallBatchDlg::addRow(const LumicallResult& result)
{
    const int row = m_rows->rowCount();
    m_rows->insertRow(row);
    // The Time cell is blank only when both parts are empty; otherwise it is date and time joined
    // by a space.
    const QString dateTime = result.date.isEmpty() && result.time.isEmpty()
        ? QString()
        : QStringLiteral("%1 %2").arg(result.date, result.time);
    const QString cells[] = {result.code, result.text, result.inHighQb, result.outHighQb, dateTime,
                             withoutLineEnd(result.tracePath)};
    for (int i = 0; i < int(std::size(cells)); ++i)
        m_rows->setItem(row, i, new QTableWidgetItem(cells[i]));
    // Columns are fitted once at the first row and again in onFinished, not at every row.
    if (row == 0)
        sizeColumns();
}

void CLumicallBatchDlg::onProgress()
{
    // Counts are read when the queued call runs, not when it was posted, so several queued calls
    // may note the same count.
    m_run->estimate().noteProgress(m_run->finishedCount(), m_run->total(), estimateClockNow());
    showEstimate();
}

void CLumicallBatchDlg::showEstimate()
{
    const int finished = m_run->finishedCount();
    // After a stop request, the last file or the end of the run, the timer leaves the text line
    // alone, so "Stopping..." and "Done." stay shown.
    if (m_run->stopRequested() || finished >= m_run->total() || !m_run->running())
        return;
    m_textLine->setText(estimateLine(finished, m_run->total(), m_run->estimate().remaining(estimateClockNow())));
}

void CLumicallBatchDlg::onFinished()
{
    sizeColumns();
    m_textLine->setText(QStringLiteral("Done."));
    // Filled to the maximum even when the batch was stopped early.
    m_progress->setValue(m_progress->maximum());
    m_stop->setEnabled(false);
    m_close->setEnabled(true);
    m_timer->stop();
}

void CLumicallBatchDlg::onStop()
{
    m_textLine->setText(QStringLiteral("Stopping. Please wait for traces begun to finish processing."));
    m_stop->setEnabled(false);
    // Only asks to stop; files already begun finish, and the end arrives later through onFinished.
    m_run->stop();
}

void CLumicallBatchDlg::reject()
{
    // While the batch runs, Escape and the title bar's close do nothing.
    if (!m_run->running())
        hide();
}

void CLumicallBatchDlg::sizeColumns()
{
    // Fitted to the header or the widest cell, whichever is wider, with
    // room to spare for a scroll bar's half.
    const int spare = style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2;
    // Repainting is held off so that all columns resize in one update.
    m_rows->setUpdatesEnabled(false);
    for (int i = 0; i < m_rows->columnCount(); ++i) {
        m_rows->resizeColumnToContents(i);
        m_rows->setColumnWidth(i, m_rows->columnWidth(i) + spare);
    }
    m_rows->setUpdatesEnabled(true);
}

/*
 * Runs RunLumicallJob over a list of files on background threads. start launches one batch thread,
 * which prepares the output folder, reports the total and then works alongside up to two extra
 * workers of lower priority. With no output folder, an "original" subfolder is made beside the
 * first file, each input is moved into it before processing, and the results are written beside
 * the first file. Each worker takes the next index from a shared counter until the list is used
 * up, a stop is requested, a file fails or a fatal code arrives. Every outcome goes out through
 * the LumicallBatchEvents callbacks, which run on the worker's own thread.
 */
#include "lumicall_batch_run.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// With n files, min(n-1, 2) extra threads are started: 1 file gets none, 2 files get one, 5 files
// get two; the batch thread always works as well.
constexpr int maxExtraWorkers = 2;
// Extra workers yield to the window and to the batch thread.
constexpr int extraWorkerNiceness = 5;
const QString subfolderName = QStringLiteral("original");

QString withoutTrailingSlash(QString folder)
{
    // A lone "/" is kept, and "out//" becomes "out".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

void lowerThisThreadsPriority()
{
    // Linux keeps a nice value per thread.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority can return -1 as a real value, so errno is cleared first and checked afterwards
    // to tell an error apart.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(current + extraWorkerNiceness, 19));
}

// Moves without ever replacing a file already there; errno on failure.
bool moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the rename fail with EEXIST if the target already exists.
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Errors other than a missing kernel or file system feature go straight back to the caller
    // with errno still set.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a link fails on an
    // existing name just the same.
    if (link(source.constData(), target.constData()) != 0)
        return false;
    unlink(source.constData());
    return true;
}

} // namespace

bool isFatalBatchCode(int code)
{
    return std::find(fatalBatchCodes.begin(), fatalBatchCodes.end(), code) != fatalBatchCodes.end();
}

LumicallBatchRun::LumicallBatchRun(QStringList files, QString outputDir, LumicallBatchEvents events)
    : m_files(std::move(files)), m_outputDir(std::move(outputDir)), m_events(std::move(events))
{
}

LumicallBatchRun::~LumicallBatchRun()
{
    // A std::thread destroyed while still joinable ends the program, so the batch thread is joined
    // first.
    wait();
}

bool LumicallBatchRun::start()
{
    // The estimate starts before the thread, so the first timer refresh already has a start time.
    m_estimate.start(estimateClockNow());
    try {
        m_thread = std::thread([this] {
            runBatch();
            // running() turns false before finished is sent, so onFinished and the exit guard see
            // the run as over.
            m_running = false;
            if (m_events.finished)
                m_events.finished();
        });
    } catch (const std::system_error&) {
        // Thrown when the thread cannot be created; the run then counts as not running.
        m_running = false;
        return false;
    }
    return true;
}

void LumicallBatchRun::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

QString LumicallBatchRun::subfolder() const
{
    // Empty when an output folder was given or there are no files.
    if (!m_outputDir.isEmpty() || m_files.isEmpty())
        return {};
    return QFileInfo(m_files.constFirst()).absolutePath() + QLatin1Char('/') + subfolderName;
}

void LumicallBatchRun::runBatch()
{
    const int n = total();
    if (n == 0)
        return;
    m_stop = false;
    m_outputFolder = withoutTrailingSlash(m_outputDir);
    // An empty output folder selects subfolder mode; the results are then written into the first
    // file's folder.
    m_subfolderMode = m_outputFolder.isEmpty();
    if (m_subfolderMode) {
        m_outputFolder = QFileInfo(m_files.constFirst()).absolutePath();
        const QString folder = subfolder();
        if (!QDir().mkpath(folder)) {
            if (m_events.error)
                m_events.error(QStringLiteral("Cannot create folder for original files."));
            return;
        }
        m_subfolderPath = folder + QLatin1Char('/');
    }
    // range is not sent if a stop was requested before the workers begin.
    if (!m_stop && m_events.range)
        m_events.range(n);

    std::vector<std::thread> extra;
    for (int i = 0; i < std::min(n - 1, maxExtraWorkers); ++i) {
        try {
            extra.emplace_back([this] {
                lowerThisThreadsPriority();
                workerLoop();
            });
            ++m_extraWorkers;
        } catch (const std::system_error&) {
            break; // the workers there are share the files
        }
    }
    // The batch thread works too, then joins the extras, so finished is sent only after every
    // worker has ended.
    workerLoop();
    for (std::thread& worker : extra)
        worker.join();
}

void LumicallBatchRun::workerLoop()
{
    // Each worker reports progress once on starting, before any file is done.
    if (m_events.progress)
        m_events.progress();
    while (!m_stop) {
        const int index = ++m_nextIndex;
        if (index >= total())
            return;
        const int outcome = processFile(m_files.at(index));
        // A negative outcome (a move failure other than an existing file, or a negative job code)
        // ends only this worker; the others go on.
        if (outcome < 0)
            return;
        // Counted as finished includes files skipped with outcome 0 because they were already in
        // 'original'.
        const int finished = ++m_finished;
        if (m_events.progress)
            m_events.progress();
        // A fatal code stops all workers: the others see m_stop when they next check the loop.
        if (isFatalBatchCode(outcome)) {
            m_stop = true;
            return;
        }
        // position is not sent for the file that carried the fatal code.
        if (m_events.position)
            m_events.position(finished);
    }
}

int LumicallBatchRun::moveIntoSubfolder(const QString& path, QString& moved)
{
    const QString name = QFileInfo(path).fileName();
    moved = m_subfolderPath + name;
    // Returns 1 when the file was moved, 0 when it was skipped with a row, and -1 after an error
    // message.
    if (moveWithoutReplacing(path, moved))
        return 1;
    // errno is saved before building messages, which could change it.
    const int error = errno;
    if (error == EEXIST) {
        LumicallResult row;
        row.text = QStringLiteral("File already exists in folder 'original'");
        row.tracePath = path;
        if (m_events.row)
            m_events.row(row);
        return 0;
    }
    const QString reason = QString::fromStdString(std::error_code(error, std::generic_category()).message());
    if (m_events.error)
        m_events.error(QStringLiteral("Cannot move \"%1\" to folder 'original' - %2.").arg(name, reason));
    return -1;
}

int LumicallBatchRun::processFile(const QString& path)
{
    QString input = path;
    if (m_subfolderMode) {
        const int moved = moveIntoSubfolder(path, input);
        if (moved <= 0)
            return moved;
    }
    LumicallResult result;
    // In subfolder mode the job reads the moved copy in 'original' and writes beside the first
    // file.
    const int code = RunLumicallJob(input, m_outputFolder, result, false);
    // A row is posted only for non-negative codes; a negative code only ends this worker.
    if (code >= 0 && m_events.row)
        m_events.row(result);
    return code;
}

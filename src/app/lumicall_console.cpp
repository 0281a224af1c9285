/*
 * Runs the enhancement batch from the command line. It parses -o and the file list, installs
 * console UI services, registers the settings and opens a read-only session. It then drives a
 * batch run whose worker callbacks print one line per finished file, plus progress estimates. An
 * event loop waits for the finished callback, which is queued back to the loop's thread. The exit
 * status compares the count of enhanced files with the total.
 */
#include "lumicall_console.h"

#include "batch/app_session.h"
#include "batch/command_line.h"
#include "enhance/enhancement_settings.h"
#include "enhance/lumicall_registration.h"
#include "enhance/lumicall_batch_run.h"
#include "platform/ui_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>

const char* const enhanceUsage =
    "  --enhance [-o FOLDER] FILE...\n"
    "                   send each trace to the Lumicall service, up to three at\n"
    "                   once; without -o (and without the setting \"Lumicall\n"
    "                   output\") each file moves into the subfolder \"original\"\n"
    "                   and its enhanced trace takes its place. One line per\n"
    "                   finished file; exit status 1 unless every file was enhanced\n";

namespace {

struct EnhanceRequest {
    QString outputDir;
    bool outputGiven = false;
    QStringList files;
};

// "-o FOLDER" before the files; after "--" every word is a file.
std::optional<EnhanceRequest> parseRequest(const QStringList& words)
{
    EnhanceRequest request;
    bool filesOnly = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (!filesOnly && word == QStringLiteral("--")) {
            filesOnly = true;
        } else if (!filesOnly && word == QStringLiteral("-o") && request.files.isEmpty()) {
            if (++i >= words.size())
                return std::nullopt;
            request.outputDir = words[i];
            request.outputGiven = true;
        } else {
            // Relative names are resolved against the current directory here, at parse time.
            request.files << QFileInfo(word).absoluteFilePath();
        }
    }
    // An explicit empty folder, as in -o "", is refused rather than read as no folder.
    if (request.files.isEmpty() || (request.outputGiven && request.outputDir.isEmpty()))
        return std::nullopt;
    return request;
}

QString rowLine(const LumicallResult& row)
{
    QString path = row.tracePath;
    // A trailing line break in the path would split the one-line-per-file output.
    while (path.endsWith(QLatin1Char('\n')) || path.endsWith(QLatin1Char('\r')))
        path.chop(1);
    // Date and time are joined with a space; when both are empty, the column stays empty rather
    // than holding a lone space.
    const QString when = row.date.isEmpty() && row.time.isEmpty() ? QString() : row.date + QLatin1Char(' ') + row.time;
    return QStringList {row.code, row.text, row.inHighQb, row.outHighQb, when, path}.join(QLatin1Char('\t'));
}

// Prints from the workers, one whole line at a time.
class ConsoleBatch {
public:
    explicit ConsoleBatch(QEventLoop& loop) : m_loop(loop) {}

    LumicallBatchEvents events(LumicallBatchRun*& run)
    {
        LumicallBatchEvents e;
        e.row = [this](const LumicallResult& row) { printRow(row); };
        // run is captured by reference because the batch is built after these callbacks; the
        // pointer is set before start().
        e.progress = [this, &run] { printEstimate(*run); };
        e.error = [this](const QString& text) { print(stderr, QStringLiteral("tracora: ") + text); };
        // Rows come from the workers, so quitting is queued to run in the event loop's own thread.
        e.finished = [this] { QMetaObject::invokeMethod(&m_loop, [this] { m_loop.quit(); }, Qt::QueuedConnection); };
        return e;
    }
    int enhanced() const { return m_enhanced; }

private:
    void print(FILE* stream, const QString& line)
    {
        // Workers print at the same time; the mutex keeps each line whole, and the flush sends it
        // out at once.
        const std::lock_guard lock(m_mutex);
        std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stream);
    }
    void printRow(const LumicallResult& row)
    {
        // Code "0" marks a file as enhanced. The counter is atomic because rows arrive from
        // several workers.
        if (row.code == QStringLiteral("0"))
            ++m_enhanced;
        print(stdout, rowLine(row));
    }
    void printEstimate(LumicallBatchRun& run)
    {
        const int finished = run.finishedCount();
        const int64_t now = estimateClockNow();
        run.estimate().noteProgress(finished, run.total(), now);
        // No estimate is printed once a stop is requested or every file is done.
        if (!run.stopRequested() && finished < run.total())
            print(stderr, estimateLine(finished, run.total(), run.estimate().remaining(now)));
    }

    QEventLoop& m_loop;
    std::mutex m_mutex;
    std::atomic<int> m_enhanced {0};
};

} // namespace

int runEnhanceCommand(const QStringList& words)
{
    const std::optional<EnhanceRequest> request = parseRequest(words);
    if (!request)
        return reportUsageError(QStringLiteral("--enhance needs at least one file (and a folder after -o)"));
    ConsoleUiServices console;
    const ScopedUiServices useConsole(console);
    registerLumicallSettings(ConnectivityCheckStart::never);
    // The batch reads the settings and changes none of them.
    AppSession session(SessionKind::readOnly);
    const QString outputDir = request->outputGiven ? request->outputDir : enhancementSettings().basic.outputDir;

    QEventLoop loop;
    ConsoleBatch printer(loop);
    LumicallBatchRun* run = nullptr;
    LumicallBatchRun batch(request->files, outputDir, printer.events(run));
    run = &batch;
    if (!batch.start())
        return 1;
    loop.exec();
    // The loop quits on the finished callback; wait then blocks until the batch's workers are
    // done.
    batch.wait();
    // Messages the workers posted on their way out.
    QCoreApplication::processEvents();
    // Exits 0 only when every file's row reported code 0; a failed start has already returned 1.
    return printer.enhanced() == batch.total() ? 0 : 1;
}

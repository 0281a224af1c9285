#pragma once
// One batch of Lumicall jobs, without a window: up to three files at once
// (the batch thread and up to two extra workers), a shared next-file index,
// the subfolder "original" when no output folder is set, and a stop after
// the running jobs when a job ends with a code the service cannot recover
// from. The batch window and `tracora --enhance` both run their batches
// through it.
//
// Every event arrives on a worker thread; a window posts it to itself.

#include "lumicall_estimate.h"
#include "lumicall_job.h"

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Codes after which the batch takes no further file.
inline constexpr std::array<int, 7> fatalBatchCodes = {20, 23, 35, 36, 45, 54, 57};
bool isFatalBatchCode(int code);

struct LumicallBatchEvents {
    std::function<void(const LumicallResult& row)> row;
    std::function<void()> progress;             // the finished count changed (or the run began)
    std::function<void(int total)> range;       // the progress bar runs 0 ... total
    std::function<void(int finished)> position; // its position
    std::function<void(const QString& text)> error;
    std::function<void()> finished; // the run has ended
};

class LumicallBatchRun {
public:
    // outputDir: the setting "Lumicall output"; empty for the subfolder mode.
    LumicallBatchRun(QStringList files, QString outputDir, LumicallBatchEvents events);
    // Waits for the run to end.
    ~LumicallBatchRun();
    LumicallBatchRun(const LumicallBatchRun&) = delete;
    LumicallBatchRun& operator=(const LumicallBatchRun&) = delete;

    // Starts the batch thread; false (and not running) when it cannot be started.
    bool start();
    // The running jobs finish; no new file is started.
    void stop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // From construction until every worker has ended.
    bool running() const { return m_running; }
    void wait();

    int total() const { return int(m_files.size()); }
    int finishedCount() const { return m_finished; }
    // Extra workers the run started beside the batch thread.
    int extraWorkers() const { return m_extraWorkers; }
    LumicallEstimate& estimate() { return m_estimate; }

    // The subfolder that receives the originals ("original" beside the
    // first file), or empty when an output folder was given.
    QString subfolder() const;

private:
    void runBatch();
    void workerLoop();
    int processFile(const QString& path);
    // The subfolder mode's move; the path to enhance, or a negative outcome
    // (-1 failure) or 0 (already there, reported as a row).
    int moveIntoSubfolder(const QString& path, QString& moved);

    const QStringList m_files; // fixed for the run; the workers only read it
    QString m_outputDir;
    QString m_outputFolder;
    QString m_subfolderPath; // with a trailing "/"
    bool m_subfolderMode = false;
    LumicallBatchEvents m_events;
    LumicallEstimate m_estimate;
    std::atomic<int> m_nextIndex {-1};
    std::atomic<int> m_finished {0};
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_running {true};
    std::atomic<int> m_extraWorkers {0};
    std::thread m_thread;
};

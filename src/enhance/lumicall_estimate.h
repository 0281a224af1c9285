#pragma once
// The batch's estimate of the time left: 2.5 seconds a file until the first
// file is done, then the elapsed time per finished file, extrapolated.
// Times are milliseconds on one clock chosen by the caller.

#include <QString>
#include <cstdint>
#include <mutex>

class LumicallEstimate {
public:
    void start(int64_t now);
    // A progress report: finished of total files are done.
    void noteProgress(int finished, int total, int64_t now);
    // Time left until the estimated end, never negative.
    int64_t remaining(int64_t now) const;

private:
    mutable std::mutex m_mutex;
    int64_t m_start = 0;
    int64_t m_end = 0;
    int m_largestUsed = 0;
};

// The clock the batch window and the command line measure with.
int64_t estimateClockNow();

// Rounded up to whole seconds: "mm:ss" below an hour, "h:mm:ss" from one.
QString formatRemainingTime(int64_t milliseconds);
// "Processing 3 of 10 - estimate 00:25 remaining" while finished files are done.
QString estimateLine(int finished, int total, int64_t remainingMilliseconds);

/*
 * Keeps the time-left estimate under a mutex, so workers can report progress while another thread
 * reads remaining(). start must come before the reports.
 */
#include "lumicall_estimate.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr int64_t firstGuessPerFile = 2500;
}

int64_t estimateClockNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void LumicallEstimate::start(int64_t now)
{
    const std::lock_guard lock(m_mutex);
    m_start = now;
    m_end = now;
    m_largestUsed = 0;
}

void LumicallEstimate::noteProgress(int finished, int total, int64_t now)
{
    const std::lock_guard lock(m_mutex);
    // Only a count below total and above the largest one already used moves the end. For example,
    // 4 of 10 done 20000 ms after start gives 20000/4*6 = 30000 ms left. m_largestUsed starts at
    // 0, so finished is at least 1 here and never divides by zero.
    if (finished < total && finished > m_largestUsed) {
        m_largestUsed = finished;
        m_end = now + (now - m_start) / finished * (total - finished);
    } else if (finished == 0) {
        m_end = now + firstGuessPerFile * total;
    }
}

int64_t LumicallEstimate::remaining(int64_t now) const
{
    const std::lock_guard lock(m_mutex);
    return std::max<int64_t>(m_end - now, 0);
}

QString formatRemainingTime(int64_t milliseconds)
{
    // Rounds up: 1 ms shows as 00:01, and 3600000 ms as 1:00:00.
    const int64_t seconds = (std::max<int64_t>(milliseconds, 0) + 999) / 1000;
    const QLatin1Char zero('0');
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, zero).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

QString estimateLine(int finished, int total, int64_t remainingMilliseconds)
{
    return QStringLiteral("Processing %1 of %2 - estimate %3 remaining")
        .arg(finished + 1)
        .arg(total)
        .arg(formatRemainingTime(remainingMilliseconds));
}

#include "pauses.h"

#include "job_context.h"

#include <chrono>
#include <thread>

namespace lumiproc {

std::chrono::milliseconds pauseLength(const JobContext& job, long milliseconds)
{
    return std::chrono::milliseconds(milliseconds * job.config.pausePercent / 100);
}

std::chrono::milliseconds deadlineLength(const JobContext& job, long milliseconds)
{
    return std::chrono::milliseconds(milliseconds * job.config.deadlinePercent / 100);
}

void pauseMilliseconds(const JobContext& job, long milliseconds)
{
    auto length = pauseLength(job, milliseconds);
    if (length.count() > 0)
        std::this_thread::sleep_for(length);
}

} // namespace lumiproc

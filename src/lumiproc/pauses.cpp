#include "pauses.h"

#include "job_context.h"

#include <chrono>
#include <thread>

namespace lumiproc {

void pauseMilliseconds(const JobContext& job, long milliseconds)
{
    long scaled = milliseconds * job.config.pausePercent / 100;
    if (scaled > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(scaled));
}

} // namespace lumiproc

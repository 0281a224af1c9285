#pragma once
// Every wait of a job goes through here so that a test can shorten them all
// at once (pause_percent), and so does every deadline (deadline_percent); the
// real durations are the ones passed in.

#include <chrono>

namespace lumiproc {

struct JobContext;

void pauseMilliseconds(const JobContext& job, long milliseconds);
// The time a pause of that length takes for this job.
std::chrono::milliseconds pauseLength(const JobContext& job, long milliseconds);
// A network deadline of that length for this job.
std::chrono::milliseconds deadlineLength(const JobContext& job, long milliseconds);

} // namespace lumiproc

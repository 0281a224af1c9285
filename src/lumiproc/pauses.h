#pragma once
// Every wait of a job goes through here so that a test can shorten them all
// at once (pause_percent); the real durations are the ones passed in.

namespace lumiproc {

struct JobContext;

void pauseMilliseconds(const JobContext& job, long milliseconds);

} // namespace lumiproc

#pragma once
// One attempt of a job: pack the input, upload it, wait for the result,
// download and unpack it, and give the outputs the input's name.

#include <atomic>

namespace lumiproc {

struct JobContext;

// Set once the regular hosts have failed a job; from then on every job of the
// process goes to the fallback hosts.
extern std::atomic<bool> useFallbackHost;

// 0 on success (the result is written), else the failure's code, which is
// also left in resultCode.
int runAttempt(JobContext& job);

} // namespace lumiproc

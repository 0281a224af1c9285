#pragma once
// Turning an opened job block into a runnable job: its paths, a fresh job
// name and the option string that travels to the service as the name of the
// uploaded file.

#include <cstdint>
#include <string>
#include <string_view>

#include "lumiproc.h"

namespace lumiproc {

struct JobContext;

inline constexpr int kLongestOptionString = 259;

// 0, or the code of the failure: 20 (options cannot be encoded) or 23 (no
// application-data folder).
int prepareJob(JobContext& job);

// Twelve lowercase letters from the system's cryptographic random source.
std::string newJobName();
std::string buildOptionString(const LumicallJobBlock& block, const std::string& jobName, uint32_t accountNumber);
std::string base64Encode(std::string_view bytes);

} // namespace lumiproc

#pragma once
// The outcome of a job: the result line handed back to the caller and the
// line appended to "lumicall.log" in the output folder.

#include <string>

namespace lumiproc {

struct JobContext;

inline constexpr const char* kLogHeader =
    "Code\tCall\tIn High QB\tOut High QB\tTime [hh:mm:ss]\tDate [mm/dd/yy]\tOutput Path\r\n";

// The fixed English text of a result code.
const char* resultText(int code);

// Appends the job's line to the log (creating it with its header) and forms
// resultLine. After a successful transaction the service's per-trace log, when
// it parses, supplies the code, text and counts. When the log cannot be
// opened nothing is written and resultLine is left as it was.
void writeResult(JobContext& job);

// The code the service's per-trace log in the unpack folder reports, when it
// parses and is not 0; else 0.
int serviceReportedFailure(const JobContext& job);

// After a failed job the unchanged input still goes to the output trace path,
// unless that path is the input itself (code 42); a failed copy gives code 5.
void runFailureCopy(JobContext& job);

} // namespace lumiproc

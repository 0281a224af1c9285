#pragma once
// The service names its outputs after the job; the user gets them under the
// name of the input trace. Text outputs also carry the job name inside, in
// their header lines, and are rewritten on the way.

#include <string>
#include <string_view>

namespace lumiproc {

struct JobContext;

// Moves every output found in the job's unpack folder to the output folder
// under the input's base name. A missing output is skipped, and so is a link
// the archive brought in place of one; a failed move is not reported.
void nameOutputs(JobContext& job);

// The rewritten form of a text output: header lines name baseName, every
// line ends in CR LF.
std::string rewriteTextOutput(std::string_view source, std::string_view baseName);

// The extension the enhanced trace takes after the last character of the
// input file name ("1", "d", "i"); empty when there is none.
std::u16string traceExtension(const std::u16string& inputFileName);

} // namespace lumiproc

#pragma once
// The service names its outputs after the job; the user gets them under the
// name of the input trace. Text outputs also carry the job name inside, in
// their header lines, and are rewritten on the way.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lumiproc {

struct JobContext;

// A rewritten text output may not grow past this: every header line becomes
// the base name, so a small output of many short header lines can grow a
// hundredfold.
inline constexpr uint64_t kLargestTextOutput = uint64_t(64) << 20;

// Checks that the job's unpack folder holds the enhanced trace, then moves
// every output found there to the output folder under the input's base name.
// A missing optional output is skipped, and so is a link the archive brought
// in place of one. 0, or the code of the first failure: 47 when the result
// lacks the trace or a text output passes its limit, 5 when an output cannot
// be written. A failed result's code may also be the one the service gives
// in its per-trace log.
int nameOutputs(JobContext& job);

// Rewrites a text output piece by piece as it is read: header lines name the
// base name, every line ends in CR LF. Lines are held whole up to a limit;
// beyond it the rest of a header line is dropped and the rest of any other
// line copied as it comes.
class TextOutputRewriter {
public:
    using Sink = std::function<bool(std::string_view)>;
    TextOutputRewriter(const std::string& baseName, Sink sink);

    bool feed(std::string_view chunk);
    bool finish();

private:
    enum class LineState { open, header, copied };
    bool emitLine(std::string_view line, bool ended);
    bool emitPiece(std::string_view piece);
    // The line that replaces a header line, made once rather than per line.
    const std::string* replacementFor(std::string_view line) const;

    std::string m_fastaHeader;
    std::string m_sequenceHeader;
    std::string m_chromatHeader;
    Sink m_sink;
    std::string m_line;
    LineState m_state = LineState::open;
};

// The whole rewritten form of a text, for small texts and tests.
std::string rewriteTextOutput(std::string_view source, std::string_view baseName);

// The extension the enhanced trace takes after the last character of the
// input file name ("1", "d", "i"); empty when there is none.
std::u16string traceExtension(const std::u16string& inputFileName);

} // namespace lumiproc

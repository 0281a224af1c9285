#include "output_naming.h"

#include "file_ops.h"
#include "job_context.h"
#include "result_writer.h"
#include "text_convert.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumiproc {
namespace {

constexpr int kLocalFileFailed = 5;
constexpr int kResultUnusable = 47;
constexpr int kTraceOutputScfOnly = 0;
constexpr int kTraceOutputNoisePeaks = 4;
constexpr size_t kLongestHeldLine = 64u << 10;
constexpr size_t kChunkBytes = 64u << 10;

std::string outputSource(const JobContext& job, const std::string& extension)
{
    return job.stagingFolder + "/" + job.jobName + extension;
}

std::string outputDestination(const JobContext& job, const std::string& extension)
{
    return job.inOutputFolder(toUtf8(job.baseName) + extension);
}

// The output that is the enhanced trace itself; empty when the input's name
// does not tell which one that is.
std::string requiredTrace(const JobContext& job)
{
    if (job.block.traceOutput == kTraceOutputScfOnly)
        return ".scf";
    return toUtf8(traceExtension(job.inputFileName));
}

// True when there is nothing to move or the move succeeded.
bool moveBinaryOutput(JobContext& job, const std::string& extension)
{
    std::string source = outputSource(job, extension);
    if (!isPlainFile(source))
        return true;
    if (!copyFileWithRetries(job, source, outputDestination(job, extension), job.outputMode))
        return false;
    removeFile(source);
    return true;
}

// Collects the rewritten text and writes it out in large pieces, stopping
// once the limit is passed.
class LimitedWriter {
public:
    explicit LimitedWriter(int fd) : m_fd(fd) {}
    bool add(std::string_view text)
    {
        m_total += text.size();
        if (m_total > kLargestTextOutput) {
            m_tooLarge = true;
            return false;
        }
        m_pending.append(text);
        return m_pending.size() < kChunkBytes || flush();
    }
    bool flush()
    {
        m_failed = m_failed || !writeAll(m_fd, m_pending.data(), m_pending.size());
        m_pending.clear();
        return !m_failed;
    }
    bool tooLarge() const { return m_tooLarge; }

private:
    int m_fd;
    std::string m_pending;
    uint64_t m_total = 0;
    bool m_tooLarge = false;
    bool m_failed = false;
};

bool rewriteStream(int from, LimitedWriter& writer, const std::string& baseName)
{
    TextOutputRewriter rewriter(baseName, [&writer](std::string_view text) { return writer.add(text); });
    std::string chunk(kChunkBytes, '\0');
    for (;;) {
        ssize_t got = read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return rewriter.finish() && writer.flush();
        if (!rewriter.feed(std::string_view(chunk.data(), static_cast<size_t>(got))))
            return false;
    }
}

// Streams the rewritten text into a new file beside the destination and
// renames it over the destination, so a failed rewrite leaves the old
// destination whole. 0, 5 or 47.
int rewriteTextOutputFile(JobContext& job, const std::string& extension)
{
    std::string source = outputSource(job, extension);
    if (!isPlainFile(source))
        return 0;
    FileHandle in(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    std::string destination = outputDestination(job, extension);
    std::string temporary;
    FileHandle out = createBeside(destination, job.outputMode, temporary);
    if (!in.isOpen() || !out.isOpen())
        return kLocalFileFailed;
    LimitedWriter writer(out.get());
    bool written = rewriteStream(in.get(), writer, toUtf8(job.baseName));
    out.reset();
    if (written && rename(temporary.c_str(), destination.c_str()) == 0) {
        removeFile(source);
        return 0;
    }
    unlink(temporary.c_str());
    return writer.tooLarge() ? kResultUnusable : kLocalFileFailed;
}

} // namespace

TextOutputRewriter::TextOutputRewriter(const std::string& baseName, Sink sink)
    : m_fastaHeader(">" + baseName + "\r\n"), m_sequenceHeader("BEGIN_SEQUENCE " + baseName + "\r\n"),
      m_chromatHeader("CHROMAT_FILE: " + baseName + "\r\n"), m_sink(std::move(sink))
{
}

const std::string* TextOutputRewriter::replacementFor(std::string_view line) const
{
    if (line.starts_with('>'))
        return &m_fastaHeader;
    if (line.find("BEGIN_SEQUENCE") != std::string_view::npos)
        return &m_sequenceHeader;
    if (line.find("CHROMAT_FILE") != std::string_view::npos)
        return &m_chromatHeader;
    return nullptr;
}

bool TextOutputRewriter::feed(std::string_view chunk)
{
    while (!chunk.empty()) {
        size_t end = chunk.find('\n');
        if (end == std::string_view::npos) {
            m_line.append(chunk);
            if (m_line.size() <= kLongestHeldLine)
                return true;
            bool emitted = emitPiece(m_line);
            m_line.clear();
            return emitted;
        }
        m_line.append(chunk.substr(0, end));
        chunk.remove_prefix(end + 1);
        bool emitted = emitLine(m_line, true);
        m_line.clear();
        if (!emitted)
            return false;
    }
    return true;
}

bool TextOutputRewriter::finish()
{
    bool emitted = m_line.empty() && m_state == LineState::open ? true : emitLine(m_line, false);
    m_line.clear();
    return emitted;
}

// A piece of a line too long to hold: its first piece decides what the line
// is.
bool TextOutputRewriter::emitPiece(std::string_view piece)
{
    if (m_state == LineState::open) {
        const std::string* replacement = replacementFor(piece);
        m_state = replacement ? LineState::header : LineState::copied;
        return m_sink(replacement ? std::string_view(*replacement) : piece);
    }
    return m_state == LineState::header || m_sink(piece);
}

bool TextOutputRewriter::emitLine(std::string_view line, bool ended)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    LineState state = m_state;
    m_state = LineState::open;
    if (state == LineState::header)
        return true;
    if (state == LineState::open) {
        if (const std::string* replacement = replacementFor(line))
            return m_sink(*replacement);
    }
    return m_sink(line) && (!ended || m_sink("\r\n"));
}

std::string rewriteTextOutput(std::string_view source, std::string_view baseName)
{
    std::string out;
    TextOutputRewriter rewriter(std::string(baseName), [&out](std::string_view text) {
        out.append(text);
        return true;
    });
    rewriter.feed(source);
    rewriter.finish();
    return out;
}

std::u16string traceExtension(const std::u16string& inputFileName)
{
    if (inputFileName.empty())
        return {};
    switch (inputFileName.back()) {
    case u'1': return u".ab1";
    case u'D':
    case u'd': return u".abd";
    case u'I':
    case u'i': return u".abi";
    default: return {};
    }
}

int nameOutputs(JobContext& job)
{
    std::string required = requiredTrace(job);
    if (!required.empty() && !isPlainFile(outputSource(job, required))) {
        int serviceCode = serviceReportedFailure(job);
        return serviceCode != 0 ? serviceCode : kResultUnusable;
    }
    if (!moveBinaryOutput(job, ".scf"))
        return kLocalFileFailed;
    for (const char* extension : {".seq", ".qual", ".phd.1"}) {
        if (int code = rewriteTextOutputFile(job, extension))
            return code;
    }
    std::string trace = toUtf8(traceExtension(job.inputFileName));
    if (trace.empty())
        return 0;
    if (!moveBinaryOutput(job, trace))
        return kLocalFileFailed;
    if (job.block.traceOutput == kTraceOutputNoisePeaks && !moveBinaryOutput(job, "_np" + trace))
        return kLocalFileFailed;
    return 0;
}

} // namespace lumiproc

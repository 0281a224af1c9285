#include "output_naming.h"

#include "file_ops.h"
#include "job_context.h"
#include "text_convert.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lumiproc {
namespace {

constexpr std::size_t kLargestTextOutput = 64u << 20;
constexpr int kTraceOutputNoisePeaks = 4;

std::string outputSource(const JobContext& job, const std::string& extension)
{
    return job.stagingFolder + "/" + job.jobName + extension;
}

std::string outputDestination(const JobContext& job, const std::string& extension)
{
    return job.inOutputFolder(toUtf8(job.baseName) + extension);
}

void moveBinaryOutput(JobContext& job, const std::string& extension)
{
    std::string source = outputSource(job, extension);
    if (isPlainFile(source) && copyFileWithRetries(job, source, outputDestination(job, extension)))
        removeFile(source);
}

// Written beside the destination and renamed over it, so a failed rewrite
// leaves the old destination whole.
bool writeReplacing(JobContext& job, const std::string& destination, const std::string& text)
{
    std::string temporary = destination + "." + job.jobName + ".part";
    FileHandle out = openWithRetries(job, temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (!out.isOpen())
        return false;
    bool written = writeAll(out.get(), text.data(), text.size());
    out.reset();
    if (written && rename(temporary.c_str(), destination.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

void rewriteTextOutputFile(JobContext& job, const std::string& extension)
{
    std::string source = outputSource(job, extension);
    if (!isPlainFile(source))
        return;
    auto text = readSmallFile(source, kLargestTextOutput);
    if (text && writeReplacing(job, outputDestination(job, extension), rewriteTextOutput(*text, toUtf8(job.baseName))))
        removeFile(source);
}

} // namespace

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

std::string rewriteTextOutput(std::string_view source, std::string_view baseName)
{
    std::string out;
    out.reserve(source.size() + source.size() / 16 + 64);
    while (!source.empty()) {
        size_t end = source.find('\n');
        bool hasEnd = end != std::string_view::npos;
        std::string_view line = source.substr(0, end);
        source = hasEnd ? source.substr(end + 1) : std::string_view();
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('>')) {
            out.append(">").append(baseName).append("\r\n");
        } else if (line.find("BEGIN_SEQUENCE") != std::string_view::npos) {
            out.append("BEGIN_SEQUENCE ").append(baseName).append("\r\n");
        } else if (line.find("CHROMAT_FILE") != std::string_view::npos) {
            out.append("CHROMAT_FILE: ").append(baseName).append("\r\n");
        } else {
            out.append(line);
            if (hasEnd)
                out.append("\r\n");
        }
    }
    return out;
}

void nameOutputs(JobContext& job)
{
    moveBinaryOutput(job, ".scf");
    for (const char* extension : {".seq", ".qual", ".phd.1"})
        rewriteTextOutputFile(job, extension);
    std::string trace = toUtf8(traceExtension(job.inputFileName));
    if (trace.empty())
        return;
    moveBinaryOutput(job, trace);
    if (job.block.traceOutput == kTraceOutputNoisePeaks)
        moveBinaryOutput(job, "_np" + trace);
}

} // namespace lumiproc

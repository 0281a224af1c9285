#include "result_writer.h"

#include "file_ops.h"
#include "job_context.h"
#include "text_convert.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumiproc {
namespace {

constexpr int kLocalFileFailed = 5;
constexpr int kOutputIsInput = 42;
constexpr std::size_t kLargestServiceLog = 1u << 20;

struct ResultFields {
    int code = 0;
    std::string text; // 8-bit, as the service or the table gives it
    int inputHighQuality = 0;
    int outputHighQuality = 0;
};

constexpr mode_t kNewLogMode = 0666; // less the umask
constexpr int kLogFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;

// The header goes into a temporary file that is then linked into place, so
// the log appears with its header already in it and a job appending at the
// same moment can never come before the header. File systems without links
// fall back to an exclusive create.
bool createLog(const JobContext& job)
{
    if (job.block.noLogHeader == 1) {
        FileHandle log(open(job.logPath.c_str(), kLogFlags | O_CREAT, kNewLogMode));
        return log.isOpen();
    }
    std::string temporary;
    FileHandle draft = createBeside(job.logPath, kNewLogMode, temporary);
    if (!draft.isOpen())
        return false;
    std::string_view header = kLogHeader;
    bool written = writeAll(draft.get(), header.data(), header.size());
    draft.reset();
    bool linked = written && link(temporary.c_str(), job.logPath.c_str()) == 0;
    int linkError = errno;
    unlink(temporary.c_str());
    if (linked || (written && linkError == EEXIST))
        return true;
    FileHandle log(open(job.logPath.c_str(), kLogFlags | O_CREAT | O_EXCL, kNewLogMode));
    if (!log.isOpen())
        return errno == EEXIST;
    return writeAll(log.get(), header.data(), header.size());
}

// The log may lie in a folder that others share. Only a plain file of the
// user's is appended to: a link planted in its place, pointing at one of the
// user's other files, is refused rather than followed.
bool isOwnPlainFile(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

FileHandle openLog(JobContext& job)
{
    FileHandle log;
    withFileRetries(job, job.logPath, job.logPath, [&] {
        log = FileHandle(open(job.logPath.c_str(), kLogFlags));
        if (!log.isOpen() && errno == ENOENT && createLog(job))
            log = FileHandle(open(job.logPath.c_str(), kLogFlags));
        if (log.isOpen() && !isOwnPlainFile(log.get()))
            log.reset();
        return log.isOpen();
    });
    return log;
}

std::string timeAndDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[32] = {};
    // What "%X\t%x" gives in the "C" locale, without touching the process's
    // locale.
    if (localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%H:%M:%S\t%m/%d/%y", &local) == 0)
        return "00:00:00\t00/00/00";
    return text;
}

// The service's per-trace log: a first line to skip, then the code, a text
// of up to 75 characters and the two counts, separated by tabs.
bool readServiceLog(const std::string& path, ResultFields& fields)
{
    auto text = readSmallFile(path, kLargestServiceLog);
    if (!text)
        return false;
    size_t firstEnd = text->find('\n');
    if (firstEnd == std::string::npos)
        return false;
    // Only the second line counts, so a malformed one cannot pull the lines
    // after it into the log.
    std::string rest = text->substr(firstEnd + 1);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    char message[76] = {};
    int code = 0, in = 0, out = 0;
    if (std::sscanf(rest.c_str(), "%3d\t%75[^\t]\t%5d\t%5d\t", &code, message, &in, &out) != 4)
        return false;
    fields = {code, message, in, out};
    return true;
}

std::string formatLine(const ResultFields& fields, const std::string& when, const std::string& path, const char* end)
{
    return std::to_string(fields.code) + "\t" + fields.text + "\t" + std::to_string(fields.inputHighQuality) + "\t"
        + std::to_string(fields.outputHighQuality) + "\t" + when + "\t" + path + end;
}

} // namespace

const char* resultText(int code)
{
    switch (code) {
    case 0: return "Success";
    case 2: case 39: case 40: case 41: return "Cannot open input trace";
    case 3: case 43: return "Cannot create output trace";
    case 20: case 26: case 42: return "Bad commandline arguments";
    case 34: return "Processing exceeds time limit";
    case 35: case 44: case 46: return "Remote server error";
    case 45: return "Cannot connect to remote server";
    case 47: return "Trace download error";
    default: return "Out of range";
    }
}

void writeResult(JobContext& job)
{
    FileHandle log = openLog(job);
    if (!log.isOpen())
        return;
    std::string when = timeAndDate();
    ResultFields fields {job.resultCode, resultText(job.resultCode), 0, 0};
    if (job.resultCode == 0) {
        std::string serviceLog = job.stagingFolder + "/" + job.jobName + ".ab1.log";
        if (readServiceLog(serviceLog, fields)) {
            job.resultCode = fields.code;
            removeFile(serviceLog);
        }
    }
    job.resultLine = toUtf16(formatLine(fields, when, job.outputTracePath, "\n"));
    // One write on an append-mode descriptor: lines of jobs that share the
    // log never interleave.
    std::string line = formatLine(fields, when, job.outputTracePath, "\r\n");
    writeAll(log.get(), line.data(), line.size());
}

int serviceReportedFailure(const JobContext& job)
{
    ResultFields fields;
    if (!readServiceLog(job.stagingFolder + "/" + job.jobName + ".ab1.log", fields))
        return 0;
    return fields.code;
}

void runFailureCopy(JobContext& job)
{
    if (job.outputTracePath == job.inputPath) {
        job.resultCode = kOutputIsInput;
        return;
    }
    if (!copyFileWithRetries(job, job.inputPath, job.outputTracePath, job.outputMode))
        job.resultCode = kLocalFileFailed;
}

} // namespace lumiproc

#include "job_transaction.h"

#include "archiver.h"
#include "file_ops.h"
#include "job_context.h"
#include "output_naming.h"
#include "result_listing.h"
#include "result_writer.h"
#include "service_client.h"
#include "text_convert.h"
#include "user_folders.h"

#include <fcntl.h>
#include <unistd.h>

namespace lumiproc {

std::atomic<bool> useFallbackHost {false};

namespace {

constexpr uint64_t kSmallestArchive = 5000;
constexpr uint64_t kLargestUpload = uint64_t(512) << 20;
constexpr int kLocalFileFailed = 5;
constexpr int kInputNotPacked = 40;
constexpr int kResultUnusable = 47;
constexpr size_t kLargestListing = 1u << 20;
constexpr mode_t kWorkFileMode = 0600;
constexpr int kTraceOutputKeepBasecalls = 3;

std::string listingPath(const JobContext& job)
{
    return job.workFolder + "/" + job.jobName + ".list";
}

// Whatever way an attempt ends, its work file, archive and unpack folder go.
class AttemptFiles {
public:
    explicit AttemptFiles(const JobContext& job) : m_job(job) {}
    ~AttemptFiles()
    {
        removeFile(m_job.workFilePath);
        removeFile(m_job.archivePath);
        removeFile(listingPath(m_job));
        removeFolder(m_job.stagingFolder);
    }
    AttemptFiles(const AttemptFiles&) = delete;
    AttemptFiles& operator=(const AttemptFiles&) = delete;

private:
    const JobContext& m_job;
};

int fail(JobContext& job, int code)
{
    job.resultCode = code;
    return code;
}

std::string chooseHost(const JobContext& job)
{
    auto hosts = job.config.serversFor(job.accountCode);
    if (!hosts)
        return {};
    return useFallbackHost.load() ? hosts->fallback : hosts->regular;
}

std::string archivePassword(const JobContext& job)
{
    return job.block.encryptUploads ? job.config.archivePassword : std::string();
}

// The archiver's outcome; archiverFailed means a non-zero exit, which each
// caller turns into its own code.
ArchiverOutcome runArchiverFor(JobContext& job, const std::vector<std::string>& arguments, int output = -1)
{
    auto program = findArchiver();
    if (!program) {
        removeFile(job.workFilePath);
        return archiverMissing;
    }
    ArchiverOutcome outcome = runArchiver(*program, arguments, archivePassword(job), kArchiverTimeLimit, output);
    if (outcome != archiverFinished)
        removeFile(job.workFilePath);
    return outcome;
}

int codeOf(ArchiverOutcome outcome, int failedCode)
{
    return outcome == archiverFailed ? failedCode : outcome;
}

std::optional<std::vector<unsigned char>> readUploadArchive(JobContext& job)
{
    FileHandle in = openWithRetries(job, job.archivePath, O_RDONLY);
    auto size = regularFileSize(job.archivePath);
    if (!in.isOpen() || !size || *size < kSmallestArchive || *size > kLargestUpload)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(*size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = read(in.get(), bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            return std::nullopt;
        done += static_cast<size_t>(got);
    }
    return bytes;
}

int packInput(JobContext& job)
{
    if (!copyFileWithRetries(job, job.inputPath, job.workFilePath, kWorkFileMode))
        return kInputNotPacked;
    removeFile(job.archivePath);
    bool encrypted = job.block.encryptUploads != 0;
    return codeOf(runArchiverFor(job, packArguments(encrypted, job.archivePath, job.workFilePath)), kInputNotPacked);
}

int exchangeWithService(JobContext& job, const std::string& host)
{
    removeFile(job.workFilePath);
    auto archive = readUploadArchive(job);
    if (!archive)
        return kInputNotPacked;
    ServiceClient client(job);
    // An account without a configured host cannot be reached at all.
    int sent = host.empty() ? uploadNotSent : client.upload(host + uploadPath(job.accountCode), *archive);
    archive.reset();
    if (sent != serviceOk)
        return sent;
    removeFile(job.archivePath);
    return client.download(host + downloadPath(job.accountCode, job.jobName), job.archivePath);
}

// Lists the result before unpacking it: what it would unpack to must be
// known, and small enough, before a byte of it reaches the disk.
int checkResultSize(JobContext& job)
{
    std::string listing = listingPath(job);
    FileHandle out(open(listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.isOpen())
        return kLocalFileFailed;
    ArchiverOutcome outcome = runArchiverFor(job, listArguments(job.archivePath), out.get());
    out.reset();
    if (outcome != archiverFinished)
        return codeOf(outcome, kResultUnusable);
    auto text = readSmallFile(listing, kLargestListing);
    removeFile(listing);
    return text && unpackedSize(*text, kLargestUnpackedResult) ? 0 : kResultUnusable;
}

// Unpacks into a private folder first: the service decides what the archive
// holds, and only the outputs this job asked for reach the output folder.
// An unpack that did not end cleanly leaves nothing anyone uses.
int unpackResult(JobContext& job)
{
    auto size = regularFileSize(job.archivePath);
    if (!size || *size < kSmallestArchive || !tracora::makeFolders(job.stagingFolder, 0700))
        return kLocalFileFailed;
    if (int code = checkResultSize(job))
        return code;
    bool encrypted = job.block.encryptUploads != 0;
    return codeOf(runArchiverFor(job, unpackArguments(encrypted, job.archivePath, job.stagingFolder)),
                  kResultUnusable);
}

bool keepBasecallsCopy(JobContext& job)
{
    if (job.block.traceOutput != kTraceOutputKeepBasecalls)
        return true;
    std::string copy = job.inOutputFolder(toUtf8(job.baseName) + "_kb.ab1");
    return copyFileWithRetries(job, job.inputPath, copy, job.outputMode);
}

} // namespace

int runAttempt(JobContext& job)
{
    AttemptFiles cleanup(job);
    std::string host = chooseHost(job);
    if (int code = packInput(job))
        return fail(job, code);
    if (int code = exchangeWithService(job, host))
        return fail(job, code);
    if (int code = unpackResult(job))
        return fail(job, code);
    if (int code = nameOutputs(job))
        return fail(job, code);
    if (!keepBasecallsCopy(job))
        return fail(job, kLocalFileFailed);
    job.resultCode = 0;
    writeResult(job);
    return 0;
}

} // namespace lumiproc

// The library's two exports. Nothing may escape them but the result line:
// every failure of a job becomes a code in that line, and anything that still
// goes wrong (an allocation) gives null.

#include "lumiproc.h"

#include "job_context.h"
#include "job_preparation.h"
#include "job_transaction.h"
#include "pauses.h"
#include "result_writer.h"
#include "seal.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the job block is little-endian");

namespace lumiproc {
namespace {

constexpr int kAttempts = 5;
constexpr int kFirstFallbackAttempt = 4;
constexpr long kAttemptPauseStep = 1567;

LmChar* copyForCaller(const std::u16string& text)
{
    auto* copy = static_cast<LmChar*>(std::malloc((text.size() + 1) * sizeof(LmChar)));
    if (copy == nullptr)
        return nullptr;
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    return copy;
}

void finishFailedJob(JobContext& job)
{
    runFailureCopy(job);
    writeResult(job);
}

void runJob(JobContext& job)
{
    if (int code = prepareJob(job)) {
        job.resultCode = code;
        finishFailedJob(job);
        return;
    }
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (attempt == kFirstFallbackAttempt && job.block.fallbackAllowed == 1)
            useFallbackHost.store(true);
        if (runAttempt(job) == 0)
            return;
        if (attempt < kAttempts)
            pauseMilliseconds(job, kAttemptPauseStep * attempt);
    }
    finishFailedJob(job);
}

LmChar* runRecord(const JobRecord* record)
{
    // Anything but a sealed block is refused before a byte of it is read.
    if (record == nullptr || record->size != sizeof(LumicallJobBlock) + tracora::kSealOverheadBytes)
        return nullptr;
    auto opened = tracora::openSealedBytes(record->data, record->size);
    if (!opened || opened->size() != sizeof(LumicallJobBlock))
        return nullptr;
    JobContext job;
    std::memcpy(&job.block, opened->data(), sizeof job.block);
    opened.reset();
    job.config = loadLibraryConfig();
    job.resultCode = 0;
    runJob(job);
    return copyForCaller(job.resultLine);
}

} // namespace
} // namespace lumiproc

extern "C" LUMIPROC_API LmChar* lmRemoteRun(const JobRecord* record)
{
    try {
        return lumiproc::runRecord(record);
    } catch (...) {
        return nullptr;
    }
}

extern "C" LUMIPROC_API void lmRemoteFree(LmChar* text)
{
    std::free(text);
}

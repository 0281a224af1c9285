#include "service_client.h"

#include "curl_setup.h"
#include "file_ops.h"
#include "job_context.h"
#include "pauses.h"
#include "secret_memory.h"
#include "text_convert.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <fcntl.h>

namespace lumiproc {
namespace {

constexpr int kConnectTries = 10;
constexpr long kConnectPauseStep = 11;
constexpr int kOpenTries = 10;
constexpr long kOpenPauseStep = 13;
constexpr int kSendTries = 10;
constexpr long kSendPauseStep = 17;
constexpr long kFirstPollPause = 613;
constexpr int kPollSends = 26;
constexpr int kLongPauseBeforeSend = 24;
constexpr long kLongPollPause = 10009;
constexpr long kPollPause = 167;
constexpr long kHttpOk = 200;
// However the service answers, a job must end in bounded time: the sends of
// the upload together get this long, and the polls' requests together get
// this long on top of the poll loop's own pauses.
constexpr long kUploadTimeLimit = 45000;
constexpr long kPollRequestsTimeLimit = 45000;
constexpr long kPollLoopPauses = kFirstPollPause + kPollSends * kPollPause + kLongPollPause;

using Clock = std::chrono::steady_clock;
// A result archive holds one trace and a few small texts; anything this large
// is not one, and must not fill the disk.
constexpr uint64_t kLargestDownload = uint64_t(256) << 20;

// Retries step up to tries times, pausing pauseStep * k ms after the k-th
// failure, and gives up once the deadline has passed.
template <class Step>
bool withRetries(const JobContext& job, int tries, long pauseStep, Step step,
                 Clock::time_point deadline = Clock::time_point::max())
{
    for (int k = 1; k <= tries && Clock::now() < deadline; ++k) {
        if (step())
            return true;
        if (k < tries)
            pauseMilliseconds(job, pauseStep * k);
    }
    return false;
}

// Bounds the next request by what is left until deadline.
bool limitRequest(CURL* handle, Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    return curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left)) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(left)) == CURLE_OK;
}

struct UploadSource {
    const std::vector<unsigned char>* bytes = nullptr;
    size_t offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* source = static_cast<UploadSource*>(user);
    size_t left = source->bytes->size() - source->offset;
    size_t chunk = std::min(left, size * count);
    std::copy_n(source->bytes->data() + source->offset, chunk, buffer);
    source->offset += chunk;
    return chunk;
}

int seekUpload(void* user, curl_off_t offset, int origin)
{
    auto* source = static_cast<UploadSource*>(user);
    if (origin != SEEK_SET || offset < 0 || static_cast<uint64_t>(offset) > source->bytes->size())
        return CURL_SEEKFUNC_CANTSEEK;
    source->offset = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

size_t discardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Transport errors that come after the whole request went out: the request
// was sent, but no answer came back.
bool isAnswerMissing(CURLcode code)
{
    return code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR || code == CURLE_PARTIAL_FILE
        || code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_OPERATION_TIMEDOUT;
}

// Takes the body of a 200 answer into the archive file; other answers' bodies
// are dropped.
struct DownloadSink {
    JobContext* job = nullptr;
    CURL* handle = nullptr;
    std::string path;
    FileHandle file;
    uint64_t received = 0;
    bool localFailure = false;

    bool openFile()
    {
        if (!file.isOpen())
            file = openWithRetries(*job, path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        return file.isOpen();
    }
};

size_t writeDownload(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<DownloadSink*>(user);
    size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != kHttpOk)
        return bytes;
    if (!sink->openFile() || !writeAll(sink->file.get(), data, bytes)) {
        sink->localFailure = true;
        return 0;
    }
    sink->received += bytes;
    return sink->received > kLargestDownload ? 0 : bytes;
}

std::string pathSegment(const std::string& text)
{
    setUpCurlOnce();
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    std::string segment = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return segment;
}

} // namespace

struct ServiceClient::Session {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    std::string proxy;
    std::string proxyUser;
    tracora::SecretBytes proxyPassword; // UTF-8, zero-terminated

    ~Session()
    {
        if (handle != nullptr)
            curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
    }

    const char* password() const
    {
        return proxyPassword.empty() ? "" : reinterpret_cast<const char*>(proxyPassword.data());
    }

    // The options every request of the job shares: user agent, HTTP/1.1, a
    // fresh answer rather than a cached one, no accept types, and the named
    // proxy or none at all (the environment's proxy variables are ignored).
    bool configure()
    {
        for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache", "Accept:", "Expect:"}) {
            curl_slist* grown = curl_slist_append(headers, header);
            if (grown == nullptr)
                return false;
            headers = grown;
        }
        bool ok = curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 30L) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_NOPROXY, "") == CURLE_OK;
        if (ok && !proxy.empty() && !(proxyUser.empty() && password()[0] == 0)) {
            ok = curl_easy_setopt(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)) == CURLE_OK
                && curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, proxyUser.c_str()) == CURLE_OK
                && curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, password()) == CURLE_OK;
        }
        return ok;
    }
};

ServiceClient::ServiceClient(JobContext& job) : m_job(job), m_session(std::make_unique<Session>())
{
    setUpCurlOnce();
    const LumicallJobBlock& block = job.block;
    m_session->proxy = proxyAddress(toUtf8(fieldText(block.proxyServer, LM_LONG_TEXT)), block.proxyPort);
    m_session->proxyUser = toUtf8(fieldText(block.proxyUser, LM_LONG_TEXT));
    m_session->proxyPassword = secretFieldUtf8(block.proxyPassword, LM_LONG_TEXT);
    withRetries(job, kConnectTries, kConnectPauseStep, [this] {
        m_session->handle = curl_easy_init();
        return m_session->handle != nullptr;
    });
    if (m_session->handle != nullptr && !m_session->configure()) {
        curl_easy_cleanup(m_session->handle);
        m_session->handle = nullptr;
    }
}

ServiceClient::~ServiceClient() = default;

ServiceOutcome ServiceClient::upload(const std::string& address, const std::vector<unsigned char>& archive)
{
    CURL* handle = m_session->handle;
    if (handle == nullptr)
        return uploadNotSent;
    UploadSource source {&archive, 0};
    bool opened = withRetries(m_job, kOpenTries, kOpenPauseStep, [&] {
        return curl_easy_setopt(handle, CURLOPT_URL, address.c_str()) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(archive.size())) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_READDATA, &source) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, seekUpload) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_SEEKDATA, &source) == CURLE_OK
            && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discardBody) == CURLE_OK;
    });
    if (!opened)
        return uploadNotSent;
    CURLcode result = CURLE_OK;
    bool answered = false;
    const auto deadline = Clock::now() + deadlineLength(m_job, kUploadTimeLimit);
    bool sent = withRetries(m_job, kSendTries, kSendPauseStep, [&] {
        source.offset = 0;
        if (!limitRequest(handle, deadline))
            return false;
        result = curl_easy_perform(handle);
        answered = result == CURLE_OK;
        return answered || (source.offset == archive.size() && isAnswerMissing(result));
    }, deadline);
    long status = 0;
    if (!sent || !answered || curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status == 0)
        return uploadNotSent;
    return status == kHttpOk ? serviceOk : uploadRefused;
}

ServiceOutcome ServiceClient::download(const std::string& address, const std::string& archivePath)
{
    CURL* handle = m_session->handle;
    DownloadSink sink {&m_job, handle, archivePath, {}, 0, false};
    bool opened = handle != nullptr
        && curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_URL, address.c_str()) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeDownload) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    const auto deadline =
        Clock::now() + pauseLength(m_job, kPollLoopPauses) + deadlineLength(m_job, kPollRequestsTimeLimit);
    pauseMilliseconds(m_job, kFirstPollPause);
    for (int send = 1; opened && send <= kPollSends; ++send) {
        if (send == kLongPauseBeforeSend)
            pauseMilliseconds(m_job, kLongPollPause);
        if (!limitRequest(handle, deadline))
            break;
        CURLcode result = curl_easy_perform(handle);
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        if (status == kHttpOk) {
            if (sink.localFailure)
                return localFileFailed;
            if (result != CURLE_OK)
                return downloadUnreadable;
            return sink.openFile() ? serviceOk : localFileFailed;
        }
        pauseMilliseconds(m_job, kPollPause);
    }
    return resultNotOffered;
}

std::string uploadPath(const std::string& accountCode)
{
    return "/" + pathSegment(accountCode) + "/putencs.php";
}

std::string downloadPath(const std::string& accountCode, const std::string& jobName)
{
    return "/" + pathSegment(accountCode) + "/out/" + jobName + ".ab1.7z";
}

std::string proxyAddress(const std::string& proxyServer, int proxyPort)
{
    if (proxyServer.empty())
        return {};
    return proxyServer + ":" + std::to_string(proxyPort);
}

} // namespace lumiproc

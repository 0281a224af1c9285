#pragma once
// HTTP talk with the enhancement service over libcurl: the upload of the job
// archive and the polling download of the result. One client is one session
// and connection; the upload and the download share it.

#include <memory>
#include <string>
#include <vector>

namespace lumiproc {

struct JobContext;

inline constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/63.0.3239.132 Safari/537.36";

// The result codes a service step can end with (0 when it succeeded).
enum ServiceOutcome {
    serviceOk = 0,
    localFileFailed = 5,
    resultNotOffered = 35,
    uploadRefused = 44,
    uploadNotSent = 45,
    downloadUnreadable = 47,
};

class ServiceClient {
public:
    // Direct connection when the job names no proxy server.
    explicit ServiceClient(JobContext& job);
    ~ServiceClient();
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    // PUT of the archive to address: 0, 44 or 45.
    ServiceOutcome upload(const std::string& address, const std::vector<unsigned char>& archive);
    // GET of address until it answers 200, the body going to archivePath:
    // 0, 5, 35 or 47.
    ServiceOutcome download(const std::string& address, const std::string& archivePath);

    struct Session;

private:
    JobContext& m_job;
    std::unique_ptr<Session> m_session;
};

// "/<account code>/putencs.php" and "/<account code>/out/<job name>.ab1.7z",
// with the account code percent-encoded so it stays one path segment.
std::string uploadPath(const std::string& accountCode);
std::string downloadPath(const std::string& accountCode, const std::string& jobName);
// The named proxy "server:port", or empty for a direct connection.
std::string proxyAddress(const std::string& proxyServer, int proxyPort);

} // namespace lumiproc

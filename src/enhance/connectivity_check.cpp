#include "connectivity_check.h"

#include "enhancement_settings.h"
#include "proxy_settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
constexpr int requestTimeoutMs = 8000;
constexpr int stopPollMs = 50;

bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

QString userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? u"Tracora"_s : u"Tracora "_s + version;
}

// Whether the request reached a server that answered; its status does not
// matter.
bool sendHead(QNetworkAccessManager& manager, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setTransferTimeout(requestTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(manager.head(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, reply.get(), [&reply] {
        if (stopRequested())
            reply->abort();
    });
    stopWatch.start(stopPollMs);
    if (!reply->isFinished())
        loop.exec();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

QNetworkProxy networkProxy(const std::optional<ProxyAddress>& proxy)
{
    if (!proxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, QUrl(proxy->server).host(), quint16(proxy->port));
}

std::optional<ProxyAddress> environmentProxy()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return proxyFromText(value);
    }
    return std::nullopt;
}

std::optional<ProxyAddress> platformProxy(const QString& reachabilityHost)
{
    const QNetworkProxyQuery query(QUrl(u"http://"_s + reachabilityHost));
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::systemProxyForQuery(query)) {
        // Jobs can only name an HTTP proxy.
        if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty())
            return ProxyAddress {QUrl(u"http://"_s + proxy.hostName()).toString(), proxy.port() ? proxy.port() : 80};
    }
    return std::nullopt;
}

// Stops and waits for the thread, so no check outlives what it reports to.
void finish(QThread& thread)
{
    thread.requestInterruption();
    thread.wait();
}

std::unique_ptr<ConnectivityCheck> g_firstUseCheck;
// Tells a result posted by a check that has since been stopped from the
// current one's.
unsigned g_firstUseRun = 0;

void firstUseCheckDone(unsigned run, const ConnectivityResult& result)
{
    if (run != g_firstUseRun || !g_firstUseCheck)
        return;
    g_firstUseCheck.reset();
    EnhancementSettings& flags = enhancementSettings();
    if (result.connected) {
        if (result.proxy)
            storeFoundProxy(result.proxy->server, result.proxy->port);
        flags.askProxyDetails = false;
    }
    flags.connectivityCheckPending = false;
}
} // namespace

std::optional<ProxyAddress> proxyFromText(const QString& text)
{
    QString full = text.trimmed();
    if (!full.contains(u"://"_s))
        full.prepend(u"http://"_s);
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QUrl server = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePort | QUrl::RemovePath | QUrl::RemoveQuery
                                     | QUrl::RemoveFragment);
    return ProxyAddress {server.toString(), url.port(80) > 0 ? url.port(80) : 80};
}

bool testConnection(const ConnectivityTargets& targets, const std::optional<ProxyAddress>& proxy)
{
    QNetworkAccessManager manager;
    manager.setProxy(networkProxy(proxy));
    if (!targets.reachabilityHost.isEmpty() && sendHead(manager, QUrl(u"http://%1/ping.txt"_s.arg(targets.reachabilityHost))))
        return true;
    if (stopRequested() || targets.makerHost.isEmpty())
        return false;
    return sendHead(manager, QUrl(u"http://%1/"_s.arg(targets.makerHost)));
}

ConnectivityResult findConnection(const ConnectivityTargets& targets)
{
    if (!targets.configured())
        return {};
    if (testConnection(targets, std::nullopt))
        return {true, std::nullopt};
    const std::optional<ProxyAddress> fromEnvironment = environmentProxy();
    if (fromEnvironment && !stopRequested() && testConnection(targets, fromEnvironment))
        return {true, fromEnvironment};
    const QString host = targets.reachabilityHost.isEmpty() ? targets.makerHost : targets.reachabilityHost;
    const std::optional<ProxyAddress> fromPlatform = stopRequested() ? std::nullopt : platformProxy(host);
    if (fromPlatform && testConnection(targets, fromPlatform))
        return {true, fromPlatform};
    return {};
}

ConnectivityCheck::ConnectivityCheck(const ConnectivityTargets& targets, Done done)
{
    m_thread.reset(QThread::create([targets, done = std::move(done)] {
        const ConnectivityResult result = findConnection(targets);
        if (stopRequested())
            return;
        QMetaObject::invokeMethod(qApp, [done, result] { done(result); }, Qt::QueuedConnection);
    }));
    m_thread->start();
}

ConnectivityCheck::~ConnectivityCheck()
{
    finish(*m_thread);
}

bool ConnectivityCheck::running() const
{
    return m_thread->isRunning();
}

void startFirstUseCheck()
{
    EnhancementSettings& flags = enhancementSettings();
    const LumicallSite site = lumicallSite();
    const ConnectivityTargets targets {site.reachabilityHost, site.makerHost};
    if (g_firstUseCheck || !flags.connectivityCheckPending || flags.askProxyDetails || !targets.configured())
        return;
    // Until the check says otherwise, a Lumicall command asks for the proxy.
    flags.askProxyDetails = true;
    const unsigned run = ++g_firstUseRun;
    g_firstUseCheck = std::make_unique<ConnectivityCheck>(
        targets, [run](const ConnectivityResult& result) { firstUseCheckDone(run, result); });
    static bool stopsAtExit = false;
    if (!stopsAtExit)
        stopsAtExit = bool(QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &stopFirstUseCheck));
}

void stopFirstUseCheck()
{
    if (!g_firstUseCheck)
        return;
    ++g_firstUseRun;
    g_firstUseCheck.reset();
    // Stopped before its end it found nothing: the question it raised goes,
    // so that the next start runs it again.
    enhancementSettings().askProxyDetails = false;
}

bool firstUseCheckRunning()
{
    return bool(g_firstUseCheck);
}

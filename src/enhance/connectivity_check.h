#pragma once
// How the Lumicall service can be reached: directly, through the proxy the
// environment names, or through the one the platform's proxy discovery
// gives. The first start finds out on a thread of its own and keeps a
// working proxy; when nothing works, the first Lumicall command asks the
// user (see proxy_prompt.h).
//
// Only the configured hosts (and the proxies in front of them) are ever
// contacted; with no host configured nothing is tried at all.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QThread;

struct ProxyAddress {
    QString server; // with its scheme: "http://proxy.example"
    int32_t port = 80;
};

struct ConnectivityTargets {
    QString reachabilityHost; // asked for "/ping.txt"
    QString makerHost;        // asked for its root
    bool configured() const { return !reachabilityHost.isEmpty() || !makerHost.isEmpty(); }
};

struct ConnectivityResult {
    bool connected = false;
    std::optional<ProxyAddress> proxy; // none: the direct connection works
};

// A proxy text as the environment or the platform gives it ("host",
// "host:3128", "http://user@host:3128/"): server with scheme, port apart,
// 80 when none. Nothing for a text without a host.
std::optional<ProxyAddress> proxyFromText(const QString& text);

// HEAD requests on the calling thread: "/ping.txt" at the reachability
// host, failing that the maker's root. Works when either got an answer of
// any status. Gives up early when the thread is asked to stop.
bool testConnection(const ConnectivityTargets& targets, const std::optional<ProxyAddress>& proxy);

// Direct, then the environment's http_proxy, then the platform's proxy for
// the reachability host.
ConnectivityResult findConnection(const ConnectivityTargets& targets);

// findConnection on a thread of its own; done runs on the application's
// thread with the result, unless the check was stopped first.
class ConnectivityCheck {
public:
    using Done = std::function<void(const ConnectivityResult&)>;
    ConnectivityCheck(const ConnectivityTargets& targets, Done done);
    // Stops the check and waits for its thread.
    ~ConnectivityCheck();
    ConnectivityCheck(const ConnectivityCheck&) = delete;
    ConnectivityCheck& operator=(const ConnectivityCheck&) = delete;

    bool running() const;

private:
    std::unique_ptr<QThread> m_thread;
};

// The first-use check as the settings load starts it: when it is still to
// run, no proxy question is pending and hosts are configured, it sets the
// question, and on its end stores a proxy it found, clears the question when
// something worked and marks the check done.
void startFirstUseCheck();
// Ends a running first-use check without a result (the program is closing):
// it is still to run at the next start.
void stopFirstUseCheck();
bool firstUseCheckRunning();

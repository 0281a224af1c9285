#pragma once
// The proxy that Lumicall jobs and the connectivity check go through, and
// where the service is: the account code and the two hosts the check may
// talk to. One record for the whole program; a lock guards it, since the
// check thread and job workers read it while the dialogs change it.
//
// Stored in the settings section: "Lumicall proxy server", "Lumicall proxy
// port", "Lumicall proxy username" and "Lumicall proxy password". The
// password is kept sealed with the user's own key, never as plain text; a
// plain one left by an older version is read once and written back sealed.
//
// The service's details are the installation's, read from the same section
// and never written by the program:
//   "Lumicall account code"        the provider's code, at most 19 characters
//   "Lumicall reachability host"   host[:port] answering HEAD /ping.txt
//   "Lumicall maker host"          host[:port] of the maker's web site
// A host that is not a plain host name (or address) with an optional port
// counts as not configured.

#include "lumicall_job_fill.h"

#include <QString>
#include <cstdint>

class CProfileStore;

struct ProxySettings {
    QString proxyServer; // empty: a direct connection
    int32_t proxyPort = 80;
    QString proxyUser;
    QString proxyPassword;
};

struct LumicallSite {
    QString accountCode;
    QString reachabilityHost; // empty: not configured
    QString makerHost;        // empty: not configured
};

// Copies of the application's records, taken under the lock.
ProxySettings proxySettings();
LumicallSite lumicallSite();
// Replaces the application's proxy record under the lock.
void setProxySettings(const ProxySettings& settings);
void setLumicallSite(const LumicallSite& site);
// A proxy found by the connectivity check: only server and port change.
void storeFoundProxy(const QString& server, int32_t port);

// A snapshot of the proxy with the configured account code, ready for
// fillJobBlock.
LumicallConnection lumicallConnection();

constexpr int32_t defaultProxyPort = 80;
constexpr qsizetype accountCodeMaxLength = 19;

ProxySettings loadProxySettings(CProfileStore& store);
void saveProxySettings(CProfileStore& store, const ProxySettings& settings);
LumicallSite loadLumicallSite(const CProfileStore& store);

// "host", "host:port", "[v6]:port" with a port of 1–65535.
bool isPlainHost(const QString& text);

#include "proxy_settings.h"

#include "lumiproc/seal.h"
#include "platform/profile_store.h"
#include "platform/settings.h"

#include <QRegularExpression>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {
const QString serverName = u"Lumicall proxy server"_s;
const QString portName = u"Lumicall proxy port"_s;
const QString userName = u"Lumicall proxy username"_s;
const QString passwordName = u"Lumicall proxy password"_s;
const QString accountCodeName = u"Lumicall account code"_s;
const QString reachabilityName = u"Lumicall reachability host"_s;
const QString makerName = u"Lumicall maker host"_s;

// Bytes sealed for the settings file must not open as a job block, nor the
// other way round.
constexpr std::string_view passwordEntropy = "Tracora proxy password";

std::mutex g_lock;
ProxySettings g_proxy;
LumicallSite g_site;

std::optional<QString> openPassword(const QByteArray& sealed)
{
    const auto opened = tracora::openSealedBytes(sealed.constData(), size_t(sealed.size()), passwordEntropy);
    if (!opened)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char*>(opened->data()), qsizetype(opened->size()));
}

// Nothing is written when the password cannot be sealed: the user types it
// again rather than finding it in the file in clear.
void writePassword(CProfileStore& store, const QString& password)
{
    if (password.isEmpty()) {
        store.remove(settingsSection, passwordName);
        return;
    }
    QByteArray plain = password.toUtf8();
    const auto sealed = tracora::sealBytes(plain.constData(), size_t(plain.size()), passwordEntropy);
    tracora::wipeMemory(plain.data(), size_t(plain.size()));
    if (!sealed) {
        store.remove(settingsSection, passwordName);
        return;
    }
    store.WriteProfileBinary(settingsSection, passwordName,
                             QByteArray(reinterpret_cast<const char*>(sealed->data()), qsizetype(sealed->size())));
}

QString readHost(const CProfileStore& store, const QString& name)
{
    const QString host = store.text(settingsSection, name).value_or(QString()).trimmed();
    return isPlainHost(host) ? host : QString();
}
} // namespace

bool isPlainHost(const QString& text)
{
    static const QRegularExpression form(u"^(?:[A-Za-z0-9.-]+|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    if (match.capturedLength(1) == 0)
        return true;
    const int port = match.captured(1).toInt();
    return port >= 1 && port <= 65535;
}

ProxySettings proxySettings()
{
    const std::lock_guard guard(g_lock);
    return g_proxy;
}

LumicallSite lumicallSite()
{
    const std::lock_guard guard(g_lock);
    return g_site;
}

void setProxySettings(const ProxySettings& settings)
{
    const std::lock_guard guard(g_lock);
    g_proxy = settings;
}

void setLumicallSite(const LumicallSite& site)
{
    const std::lock_guard guard(g_lock);
    g_site = site;
}

void storeFoundProxy(const QString& server, int32_t port)
{
    const std::lock_guard guard(g_lock);
    g_proxy.proxyServer = server;
    g_proxy.proxyPort = port;
}

LumicallConnection lumicallConnection()
{
    const std::lock_guard guard(g_lock);
    LumicallConnection connection;
    connection.proxyServer = g_proxy.proxyServer;
    connection.proxyPort = g_proxy.proxyPort;
    connection.proxyUser = g_proxy.proxyUser;
    connection.proxyPassword = g_proxy.proxyPassword;
    connection.accountCode = g_site.accountCode;
    return connection;
}

ProxySettings loadProxySettings(CProfileStore& store)
{
    ProxySettings s;
    s.proxyServer = store.text(settingsSection, serverName).value_or(QString());
    const int32_t port = store.number(settingsSection, portName).value_or(defaultProxyPort);
    s.proxyPort = port >= 1 && port <= 65535 ? port : defaultProxyPort;
    s.proxyUser = store.text(settingsSection, userName).value_or(QString());
    if (const auto sealed = store.binary(settingsSection, passwordName)) {
        s.proxyPassword = openPassword(*sealed).value_or(QString());
    } else if (const auto clear = store.text(settingsSection, passwordName)) {
        // An older version kept it in clear: it leaves the file now.
        s.proxyPassword = *clear;
        writePassword(store, s.proxyPassword);
    }
    return s;
}

void saveProxySettings(CProfileStore& store, const ProxySettings& s)
{
    store.WriteProfileString(settingsSection, serverName, s.proxyServer);
    store.WriteProfileInt(settingsSection, portName, s.proxyPort);
    store.WriteProfileString(settingsSection, userName, s.proxyUser);
    writePassword(store, s.proxyPassword);
}

LumicallSite loadLumicallSite(const CProfileStore& store)
{
    LumicallSite site;
    site.accountCode = store.text(settingsSection, accountCodeName).value_or(QString()).trimmed().left(accountCodeMaxLength);
    site.reachabilityHost = readHost(store, reachabilityName);
    site.makerHost = readHost(store, makerName);
    return site;
}

// The proxy record in the settings file: the port check, the password kept
// sealed (and an old plain one sealed on its first load), the service's
// configured details, and the snapshot a job is filled from.

#include "enhance/connectivity_check.h"
#include "enhance/enhancement_settings.h"
#include "enhance/lumicall_registration.h"
#include "enhance/proxy_settings.h"

#include "platform/profile_store.h"
#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The settings entry that holds the proxy password.
const QString passwordName = u"Lumicall proxy password"_s;
// The non-ASCII character checks that the text survives sealing and unsealing intact.
const QString password = u"pa55-wörd"_s;

// A settings file and a sealing key of its own in a temporary folder.
class ProxyProfile : public ::testing::Test {
protected:
    // The sealing key is taken from under XDG_DATA_HOME, as the other-key test below shows, so
    // pointing it into the temporary folder gives each test a key of its own.
    ProxyProfile() { qputenv("XDG_DATA_HOME", (m_dir.path() + u"/data"_s).toLocal8Bit()); }
    // Restores the variable as captured, unsetting it when none was set, and clears the global
    // proxy and site records.
    ~ProxyProfile() override
    {
        if (m_dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_dataHome);
        setProxySettings({});
        setLumicallSite({});
    }

    // A failing ASSERT_TRUE here ends only this helper, not the calling test.
    void write(const std::function<void(CProfileStore&)>& writer)
    {
        CProfileStore store(m_path);
        writer(store);
        ASSERT_TRUE(store.flush());
    }
    // Gives an empty array when the file cannot be opened.
    QByteArray fileBytes() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A load as at the program's start, written back as at its end.
    ProxySettings loadAndSave()
    {
        CProfileStore store(m_path);
        const ProxySettings loaded = loadProxySettings(store);
        saveProxySettings(store, loaded);
        EXPECT_TRUE(store.flush());
        return loaded;
    }

    // Initialised before the constructor body changes the variable, so it holds the value from
    // before the test.
    QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir m_dir;
    // Depends on m_dir being declared above it, so the folder exists when the path is built.
    QString m_path = m_dir.path() + u"/Tracora.conf"_s;
};

TEST_F(ProxyProfile, ThePasswordIsStoredSealedAndReadBack)
{
    write([](CProfileStore& store) {
        saveProxySettings(store, {u"http://proxy.example"_s, 3128, u"ann"_s, password});
    });
    const QByteArray bytes = fileBytes();
    // Neither the plain UTF-8 password nor its Base64 form may appear in the file, while the
    // server name stays plain text.
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains(password.toUtf8().toBase64()));
    EXPECT_TRUE(bytes.contains("proxy.example"));

    const CProfileStore reread(m_path);
    // The password is stored as a binary entry, not a text one.
    EXPECT_TRUE(reread.binary(settingsSection, passwordName).has_value());
    EXPECT_FALSE(reread.text(settingsSection, passwordName).has_value());
    const ProxySettings loaded = loadAndSave();
    EXPECT_EQ(loaded.proxyServer, u"http://proxy.example"_s);
    EXPECT_EQ(loaded.proxyPort, 3128);
    EXPECT_EQ(loaded.proxyUser, u"ann"_s);
    EXPECT_EQ(loaded.proxyPassword, password);
}

TEST_F(ProxyProfile, APlainPasswordFromAnOlderVersionIsSealedOnItsFirstLoad)
{
    // The older file holds the password as plain text. The first load reads it and its save seals
    // it, so the plain text is gone, and a second load still returns the same password.
    write([](CProfileStore& store) { store.WriteProfileString(settingsSection, passwordName, password); });
    ASSERT_TRUE(fileBytes().contains("pa55"));
    EXPECT_EQ(loadAndSave().proxyPassword, password);
    EXPECT_FALSE(fileBytes().contains("pa55"));
    EXPECT_EQ(loadAndSave().proxyPassword, password);
}

TEST_F(ProxyProfile, APasswordSealedWithAnotherKeyReadsAsNone)
{
    write([](CProfileStore& store) { saveProxySettings(store, {{}, 80, {}, password}); });
    // Another data folder means another key, so the sealed password cannot be opened and loads as
    // empty instead of failing.
    qputenv("XDG_DATA_HOME", (m_dir.path() + u"/other"_s).toLocal8Bit());
    EXPECT_EQ(loadAndSave().proxyPassword, QString());
}

TEST_F(ProxyProfile, APortOutsideItsRangeReadsAsEighty)
{
    // A port of zero, below zero or above 65535 reads as 80, while 65535 itself is kept.
    for (const int32_t stored : {0, 70000, -5, 65536}) {
        write([stored](CProfileStore& store) { store.WriteProfileInt(settingsSection, u"Lumicall proxy port"_s, stored); });
        EXPECT_EQ(loadAndSave().proxyPort, 80) << stored;
    }
    write([](CProfileStore& store) { store.WriteProfileInt(settingsSection, u"Lumicall proxy port"_s, 65535); });
    EXPECT_EQ(loadAndSave().proxyPort, 65535);
}

TEST_F(ProxyProfile, TheServiceDetailsComeFromTheSettingsAndOnlyPlainHostsCount)
{
    struct HostCase {
        QString stored;
        QString read;
    };
    // Spaces around a host are trimmed. A plain host, a host with a port, or a bracketed address
    // with a port is kept. A port of 0 or 65536, a scheme, a path or a user part makes the host
    // read as empty. In every case the 24-character account code is cut to its first 19.
    const HostCase cases[] = {
        {u"ping.lumicall.example"_s, u"ping.lumicall.example"_s},
        {u" 127.0.0.1:8080 "_s, u"127.0.0.1:8080"_s},
        {u"[::1]:81"_s, u"[::1]:81"_s},
        {u"host.example:0"_s, {}},
        {u"host.example:65536"_s, {}},
        {u"http://host.example"_s, {}},
        {u"host.example/path"_s, {}},
        {u"user@host.example"_s, {}},
    };
    for (const HostCase& c : cases) {
        write([&c](CProfileStore& store) {
            store.WriteProfileString(settingsSection, u"Lumicall reachability host"_s, c.stored);
            store.WriteProfileString(settingsSection, u"Lumicall maker host"_s, c.stored);
            store.WriteProfileString(settingsSection, u"Lumicall account code"_s, u"ACCOUNT-CODE-OF-24-CHARS"_s);
        });
        const CProfileStore store(m_path);
        const LumicallSite site = loadLumicallSite(store);
        EXPECT_EQ(site.reachabilityHost, c.read) << c.stored.toStdString();
        EXPECT_EQ(site.makerHost, c.read) << c.stored.toStdString();
        EXPECT_EQ(site.accountCode, u"ACCOUNT-CODE-OF-24-"_s);
    }
}

TEST_F(ProxyProfile, TheProgramsSettingsCarryTheProxyAndAJobGetsItWithTheAccountCode)
{
    write([](CProfileStore& store) {
        store.WriteProfileString(settingsSection, u"Lumicall proxy server"_s, u"http://proxy.example"_s);
        store.WriteProfileInt(settingsSection, u"Lumicall proxy port"_s, 8080);
        store.WriteProfileString(settingsSection, u"Lumicall proxy username"_s, u"ann"_s);
        store.WriteProfileString(settingsSection, passwordName, password);
        store.WriteProfileString(settingsSection, u"Lumicall account code"_s, u"ORN123"_s);
    });
    // Registers the enhancement and proxy parts of the settings without a reachability check, so
    // that LoadSettings below reads them.
    registerLumicallSettings(ConnectivityCheckStart::never);
    {
        CProfileStore store(m_path);
        // Reads the plain password and the account code written above into the program's settings;
        // lumicallConnection then combines the proxy and the account code into the snapshot a job
        // is filled from.
        LoadSettings(store, {});
        const LumicallConnection connection = lumicallConnection();
        EXPECT_EQ(connection.proxyServer, u"http://proxy.example"_s);
        EXPECT_EQ(connection.proxyPort, 8080);
        EXPECT_EQ(connection.proxyUser, u"ann"_s);
        EXPECT_EQ(connection.proxyPassword, password);
        EXPECT_EQ(connection.accountCode, u"ORN123"_s);

        // A proxy with no user and no password, so saving it drops the password entry from the
        // file.
        setProxySettings({u"https://other.example"_s, 3128, {}, {}});
        SaveSettings(store);
    }
    // Registering empty handlers for both parts detaches them again before the file is reread.
    for (SettingsPart part : {SettingsPart::enhancement, SettingsPart::proxy})
        registerSettingsPart(part, {}, {});
    const CProfileStore reread(m_path);
    EXPECT_EQ(reread.text(settingsSection, u"Lumicall proxy server"_s), u"https://other.example"_s);
    EXPECT_EQ(reread.number(settingsSection, u"Lumicall proxy port"_s), 3128);
    EXPECT_FALSE(reread.contains(settingsSection, passwordName));
    // The installation's details are read, never written over.
    EXPECT_EQ(reread.text(settingsSection, u"Lumicall account code"_s), u"ORN123"_s);
    EXPECT_FALSE(reread.contains(settingsSection, u"Lumicall reachability host"_s));
}

TEST(ProxyText, ServerAndPortAsTheEnvironmentOrThePlatformGiveThem)
{
    struct Case {
        QString text;
        std::optional<QString> server;
        int32_t port;
    };
    // A bare host gets the http scheme and port 80, and user details and a trailing slash are
    // dropped. An https host keeps its scheme with port 80. Empty text or a scheme alone gives no
    // proxy.
    const Case cases[] = {
        {u"proxy.example"_s, u"http://proxy.example"_s, 80},
        {u"proxy.example:3128"_s, u"http://proxy.example"_s, 3128},
        {u"http://ann:pw@proxy.example:8080/"_s, u"http://proxy.example"_s, 8080},
        {u"https://secure.example"_s, u"https://secure.example"_s, 80},
        {u""_s, std::nullopt, 0},
        {u"http://"_s, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<ProxyAddress> proxy = proxyFromText(c.text);
        ASSERT_EQ(proxy.has_value(), c.server.has_value()) << c.text.toStdString();
        if (!proxy)
            continue;
        EXPECT_EQ(proxy->server, *c.server);
        EXPECT_EQ(proxy->port, c.port);
    }
}
} // namespace

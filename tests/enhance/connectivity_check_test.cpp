// The first-use connectivity check against servers the test runs on the
// loopback: a direct connection that works, a proxy that works when the
// direct way does not, nothing that works, and nothing configured. The
// "proxy" answers any request, absolute addresses included, as a proxy in
// front of the service would.

#include "enhance_widget_support.h"

#include "enhance/connectivity_check.h"
#include "enhance/enhancement_settings.h"
#include "enhance/lumicall_registration.h"
#include "enhance/proxy_prompt.h"
#include "enhance/proxy_settings.h"
#include "enhance/proxy_settings_dlg.h"

#include "platform/profile_store.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Answers every request with an empty 404 and keeps its first lines.
class RecordingServer {
public:
    // Calling listen without a port lets the system pick a free one on the loopback. One
    // newConnection signal can stand for several waiting sockets, so the loop drains them all.
    RecordingServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return u"127.0.0.1:%1"_s.arg(port()); }
    // Request lines and user agents are kept in the order the requests arrived. Each connection
    // carries one request, so a list's size counts requests.
    const QStringList& requestLines() const { return m_requestLines; }
    const QStringList& userAgents() const { return m_userAgents; }

private:
    // A request can arrive in several readyRead chunks, so the bytes gather per socket until the
    // blank line that ends the headers. The socket is the context of both lambdas, so they are
    // dropped when it is deleted.
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_buffers[socket] += socket->readAll();
            const QByteArray& buffer = m_buffers[socket];
            if (!buffer.contains("\r\n\r\n"))
                return;
            // Only the header part is split on '\n', so each line keeps its '\r', which trimmed
            // removes. For example "HEAD /ping.txt HTTP/1.1\r" becomes "HEAD /ping.txt HTTP/1.1".
            const QList<QByteArray> lines = buffer.left(buffer.indexOf("\r\n\r\n")).split('\n');
            m_requestLines << QString::fromLatin1(lines.value(0).trimmed());
            // Header names are matched case-insensitively through toLower. mid(11) skips the 11
            // characters of "user-agent:".
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    m_userAgents << QString::fromLatin1(line.mid(11).trimmed());
            // Every request gets the same empty 404. The direct-connection test shows that even
            // this answer counts as reachable for the check.
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            // Closing after one answer keeps one request per connection.
            socket->disconnectFromHost();
        });
        // The buffer entry goes when the peer hangs up, and the socket is deleted later rather
        // than inside its own signal.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_requestLines;
    QStringList m_userAgents;
};

// A loopback port that nobody listens on.
QString closedAddress()
{
    // listen picks a free port, and closing the server at once leaves that port with no listener,
    // so connecting to the returned address fails.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    return u"127.0.0.1:%1"_s.arg(port);
}

// Sets or unsets one environment variable for its lifetime and puts back the former state when
// destroyed. A null QString unsets the variable. An empty but non-null one sets it to an empty
// value.
class ScopedEnvironment {
public:
    // qgetenv returns an empty array both for an unset variable and for one set to empty. So m_had
    // is read separately, which lets the destructor tell the two cases apart.
    ScopedEnvironment(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The name pointer is stored, not copied, so the text must outlive the object. Every use here
    // passes a string literal.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// A first start: the check still to run, no question pending, the
// environment's proxy as the test says.
class FirstStart : public ::testing::Test {
protected:
    // Puts the shared settings into a first-start state before each test: the check pending, no
    // proxy question raised, and no stored proxy.
    explicit FirstStart()
    {
        EnhancementSettings& flags = enhancementSettings();
        flags.connectivityCheckPending = true;
        flags.askProxyDetails = false;
        setProxySettings({});
    }
    // Stops any check still running before clearing the site, the stored proxy and the question
    // flag that a test may have changed. The environment members are restored only after this body
    // runs.
    ~FirstStart() override
    {
        stopFirstUseCheck();
        setLumicallSite({});
        setProxySettings({});
        enhancementSettings().askProxyDetails = false;
    }

    void useProxy(const QString& address)
    {
        // The old value goes back first, so the new one stays.
        m_proxy.reset();
        m_proxy = std::make_unique<ScopedEnvironment>("http_proxy", address);
    }
    // Starts the check as the settings load would and waits for its end.
    void runCheck(const QString& reachabilityHost, const QString& makerHost)
    {
        setLumicallSite({u"ORN1"_s, reachabilityHost, makerHost});
        startFirstUseCheck();
        // ASSERT_TRUE inside a helper returns only from runCheck, so a test that calls it goes on
        // after a timeout. waitFor turns the event loop for up to a minute, so the check's network
        // replies can arrive.
        ASSERT_TRUE(waitFor([] { return !firstUseCheckRunning(); })) << "the check did not end";
    }

    // Members are built in declaration order, so ui exists before useUi installs it and outlives
    // it. Upper-case HTTP_PROXY and no_proxy are unset, so only the lower-case http_proxy set by
    // useProxy steers the check.
    ScriptedUiServices ui;
    ScopedUiServices useUi {ui};
    ScopedEnvironment noUpperProxy {"HTTP_PROXY", QString()};
    ScopedEnvironment noProxyList {"no_proxy", QString()};
    std::unique_ptr<ScopedEnvironment> m_proxy = std::make_unique<ScopedEnvironment>("http_proxy", QString());
};

// The proxy is set in the environment, but the direct service answers, so the proxy sees nothing
// and no proxy is stored. With the question flag clear, runProxyPrompt returns true without
// showing the dialog. The ModalAnswer would cancel the dialog had it appeared.
TEST_F(FirstStart, AWorkingDirectConnectionStoresNoProxyAndAsksNothing)
{
    RecordingServer service;
    RecordingServer proxy;
    useProxy(u"http://"_s + proxy.address());
    runCheck(service.address(), closedAddress());
    EXPECT_EQ(service.requestLines(), QStringList {u"HEAD /ping.txt HTTP/1.1"_s});
    ASSERT_EQ(service.userAgents().size(), 1);
    EXPECT_TRUE(service.userAgents()[0].startsWith(u"Tracora"_s));
    EXPECT_TRUE(proxy.requestLines().isEmpty());
    EXPECT_FALSE(enhancementSettings().connectivityCheckPending);
    EXPECT_FALSE(enhancementSettings().askProxyDetails);
    EXPECT_EQ(proxySettings().proxyServer, QString());

    ModalAnswer<CProxySettingsDlg> prompt([](CProxySettingsDlg& dialog) { dialog.cancelButton()->click(); });
    EXPECT_TRUE(runProxyPrompt(nullptr));
    EXPECT_FALSE(prompt.shown());
}

// Nothing listens at the reachability host and no proxy is set, so the check goes on to the third
// host. That host gets "HEAD /", and its answer is enough to raise no question.
TEST_F(FirstStart, TheMakersSiteStandsInWhenThePingIsNotAnswered)
{
    RecordingServer maker;
    runCheck(closedAddress(), maker.address());
    EXPECT_EQ(maker.requestLines(), QStringList {u"HEAD / HTTP/1.1"_s});
    EXPECT_FALSE(enhancementSettings().askProxyDetails);
}

TEST_F(FirstStart, TheEnvironmentsProxyIsKeptWhenOnlyItWorks)
{
    RecordingServer proxy;
    const QString service = closedAddress();
    setProxySettings({{}, 80, u"ann"_s, u"secret"_s});
    useProxy(u"http://"_s + proxy.address() + u"/"_s);
    runCheck(service, {});
    EXPECT_EQ(proxy.requestLines(), QStringList {u"HEAD http://%1/ping.txt HTTP/1.1"_s.arg(service)});
    EXPECT_FALSE(enhancementSettings().connectivityCheckPending);
    EXPECT_FALSE(enhancementSettings().askProxyDetails);
    const ProxySettings stored = proxySettings();
    EXPECT_EQ(stored.proxyServer, u"http://127.0.0.1"_s);
    EXPECT_EQ(stored.proxyPort, proxy.port());
    // Only the server and port are the check's to set.
    EXPECT_EQ(stored.proxyUser, u"ann"_s);
    EXPECT_EQ(stored.proxyPassword, u"secret"_s);
}

// The proxy, the service and the second host are all closed ports. The check ends with no proxy
// stored and the question raised. The first runProxyPrompt shows the dialog, and Cancel makes it
// return false. The second call returns true with no dialog, so the cancel cleared the question.
TEST_F(FirstStart, WhenNothingWorksTheFirstCommandAsksOnceAndCancelAbandonsIt)
{
    useProxy(u"http://"_s + closedAddress());
    runCheck(closedAddress(), closedAddress());
    EXPECT_FALSE(enhancementSettings().connectivityCheckPending);
    EXPECT_TRUE(enhancementSettings().askProxyDetails);
    EXPECT_EQ(proxySettings().proxyServer, QString());

    ModalAnswer<CProxySettingsDlg> prompt([](CProxySettingsDlg& dialog) { dialog.cancelButton()->click(); });
    EXPECT_FALSE(runProxyPrompt(nullptr));
    EXPECT_TRUE(prompt.shown());

    ModalAnswer<CProxySettingsDlg> again([](CProxySettingsDlg& dialog) { dialog.cancelButton()->click(); });
    EXPECT_TRUE(runProxyPrompt(nullptr));
    EXPECT_FALSE(again.shown());
}

// With both hosts empty, the check does not start and reports no connection. The 200 ms wait gives
// any stray request time to reach the recording proxy.
TEST_F(FirstStart, NothingConfiguredContactsNobody)
{
    RecordingServer proxy;
    useProxy(u"http://"_s + proxy.address());
    setLumicallSite({u"ORN1"_s, {}, {}});
    startFirstUseCheck();
    EXPECT_FALSE(firstUseCheckRunning());
    EXPECT_FALSE(findConnection({}).connected);
    QTest::qWait(200);
    EXPECT_TRUE(proxy.requestLines().isEmpty());
    // Still to run once hosts are configured; nobody is asked meanwhile.
    EXPECT_TRUE(enhancementSettings().connectivityCheckPending);
    EXPECT_FALSE(enhancementSettings().askProxyDetails);
}

// The settings load starts the check only while it is still to run and no
// proxy question is pending.
TEST_F(FirstStart, TheSettingsLoadStartsTheCheckOnlyWhenItIsDue)
{
    struct Case {
        std::optional<int32_t> init; // "Lumicall init"; none: a first start
        bool runs;
    };
    // An absent "Lumicall init" or a value of 2 lets the load start the check. Values 0, 6 and 4
    // do not. In the InitAndGuiValues test, 2 gives a pending check alone, 6 a pending check plus
    // a raised question, 4 only the question, and 0 neither.
    const Case cases[] = {{std::nullopt, true}, {2, true}, {0, false}, {6, false}, {4, false}};
    RecordingServer service;
    // Registering the settings part lets LoadSettings start the check when it is due. The handlers
    // of both parts are replaced with empty ones at the end, so later loads in other tests run
    // without them.
    registerLumicallSettings(ConnectivityCheckStart::whenDue);
    for (const Case& c : cases) {
        // SCOPED_TRACE labels each failure with the init value, or -1 when no value is stored.
        SCOPED_TRACE(c.init.value_or(-1));
        QTemporaryDir dir;
        const QString path = dir.path() + u"/Tracora.conf"_s;
        {
            CProfileStore store(path);
            store.WriteProfileString(settingsSection, u"Lumicall reachability host"_s, service.address());
            if (c.init)
                store.WriteProfileInt(settingsSection, u"Lumicall init"_s, *c.init);
            ASSERT_TRUE(store.flush());
        }
        // The service is shared by all cases, so the count taken before the load makes the
        // difference equal to this case's requests alone.
        const qsizetype asked = service.requestLines().size();
        CProfileStore store(path);
        LoadSettings(store, {});
        // waitFor returns at once when the load never started the check.
        ASSERT_TRUE(waitFor([] { return !firstUseCheckRunning(); }));
        EXPECT_EQ(service.requestLines().size() - asked, c.runs ? 1 : 0);
        if (c.runs) {
            EXPECT_FALSE(enhancementSettings().connectivityCheckPending);
        }
    }
    for (SettingsPart part : {SettingsPart::enhancement, SettingsPart::proxy})
        registerSettingsPart(part, {}, {});
}

TEST_F(FirstStart, ACheckStoppedAtExitRunsAgainAtTheNextStart)
{
    // A server that accepts and never answers keeps the check waiting.
    QTcpServer silent;
    // The silent server accepts connections but never replies, which keeps the check running until
    // it is stopped.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    setLumicallSite({u"ORN1"_s, u"127.0.0.1:%1"_s.arg(silent.serverPort()), {}});
    startFirstUseCheck();
    ASSERT_TRUE(firstUseCheckRunning());
    // The question flag is already raised while the check runs. Stopping clears it again and
    // leaves the check pending, so the next load runs it.
    EXPECT_TRUE(enhancementSettings().askProxyDetails);
    stopFirstUseCheck();
    EXPECT_FALSE(firstUseCheckRunning());
    EXPECT_TRUE(enhancementSettings().connectivityCheckPending);
    EXPECT_FALSE(enhancementSettings().askProxyDetails);
}
} // namespace

// Direct BLAST submission against the stand-in service: the request as it
// reaches the service, what each kind of answer ends in (the results page
// opened, or one message), the answer read only up to its limit, the time
// bound, and several submissions at once.

#include "blast_double_process.h"

#include "blast/blast_addresses.h"
#include "blast/blast_direct.h"

#include "platform/ui_services.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Messages and addresses read as text in a failure report.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
const QByteArray sampleRequest = "CMD=Put&PROGRAM=blastn&DATABASE=nr&EXPECT=10&WORD_SIZE=11&FILTER=L"
                                 "&FORMAT_TYPE=HTML&NCBI_GI=T&QUERY=%3Emy_sample%0AACGTTGCA";
const QString unknownError = u"Unknown error: no results were produced. Try instead to copy-and-paste the "
                             "sequence on the BLAST web site."_s;

class BlastDirect : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = new BlastDoubleProcess; }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(service->started()) << "the stand-in BLAST service did not start";
        savedTimeout = blastSubmissionTimeout();
        setBlastSubmissionTimeout(30s);
    }
    void TearDown() override { setBlastSubmissionTimeout(savedTimeout); }

    // Submits to the double's answer kind and waits until the submission
    // has ended and its outcome was shown.
    void submit(const QString& answer, const QByteArray& request = sampleRequest)
    {
        startBlastSubmission({request, service->url(answer)});
        waitForSubmissions();
    }

    void waitForSubmissions()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return runningBlastSubmissions() == 0; }, 60000))
            << "a submission never ended";
        QCoreApplication::processEvents();
    }

    static BlastDoubleProcess* service;
    ScriptedUiServices ui;
    ScopedUiServices use{ui};
    std::chrono::milliseconds savedTimeout{};
};

BlastDoubleProcess* BlastDirect::service = nullptr;

std::vector<QString> texts(const std::vector<ScriptedUiServices::Message>& messages)
{
    std::vector<QString> result;
    for (const auto& message : messages)
        result.push_back(message.text);
    return result;
}

// A test's own part of the address, so that its requests are told apart.
QString tagged(const QString& answer)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return answer + u'/' + QString::fromLatin1(test->name());
}

TEST_F(BlastDirect, ARequestIdOpensItsResultsPage)
{
    const QString answer = tagged(u"rid"_s);
    submit(answer);

    EXPECT_TRUE(ui.messages.empty()) << texts(ui.messages).front().toStdString();
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    const QRegularExpression results(
        u"^"_s + QRegularExpression::escape(service->url(answer) + u"?CMD=Get&RID=DOUBLE"_s) + u"\\d+$"_s);
    EXPECT_TRUE(results.match(ui.openedUrls[0]).hasMatch()) << ui.openedUrls[0].toStdString();

    const std::vector<QJsonObject> requests = service->requests(answer);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][u"method"_s].toString(), u"POST"_s);
    EXPECT_EQ(requests[0][u"path"_s].toString(), u'/' + answer + u"/Blast.cgi"_s);
    const QJsonObject headers = requests[0][u"headers"_s].toObject();
    EXPECT_EQ(headers[u"content-type"_s].toString(), u"application/x-www-form-urlencoded"_s);
    EXPECT_EQ(headers[u"content-length"_s].toString(), QString::number(sampleRequest.size()));
    EXPECT_EQ(requests[0][u"body"_s].toString().toLatin1(), sampleRequest) << "the request went changed";
}

// Every answer that names no request ID ends in exactly one message, and
// the service is asked once: nothing is retried, no redirect followed.
struct AnswerCase {
    const char* answer;
    QString message;
};

TEST_F(BlastDirect, EachOtherAnswerEndsInOneMessage)
{
    const AnswerCase cases[] = {
        {"message", u"Message ID#24 Error: Query contains no sequence data"_s},
        {"neither", unknownError},
        {"binary", unknownError},
        // Read up to the limit, searched, and given up without waiting for the end.
        {"endless", unknownError},
        {"status/404", u"HTTP error 404 - Object not found"_s},
        {"status/302", u"HTTP error 302 - Object temporarily moved"_s},
        {"status/307", u"HTTP error 307 - HTTP/1.1: keep same verb"_s},
        {"status/503", u"HTTP error 503 - Temporarily overloaded"_s},
        {"status/418", u"HTTP error 418"_s},
        {"status/599", u"HTTP error 599"_s},
        // The body ends before the length its header announced.
        {"cut", u"Connection closed"_s},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.answer);
        ui.messages.clear();
        const QString answer = tagged(QString::fromLatin1(c.answer));
        submit(answer);
        EXPECT_EQ(texts(ui.messages), std::vector<QString>{c.message});
        EXPECT_EQ(ui.messages.at(0).icon, MessageIcon::warning);
        EXPECT_EQ(service->requests(answer).size(), 1u);
    }
    EXPECT_TRUE(ui.openedUrls.empty());
}

// Failures of the connection itself are shown as the network layer
// reports them.
TEST_F(BlastDirect, AFailedConnectionShowsTheNetworkReport)
{
    // Qt's HTTP layer sends a request once more when the server closes
    // the connection before answering at all; the program itself tries
    // nothing twice.
    submit(tagged(u"drop"_s));
    EXPECT_EQ(texts(ui.messages), std::vector<QString>{u"Connection closed"_s});

    ui.messages.clear();
    startBlastSubmission({sampleRequest, service->url(tagged(u"rid"_s), u"https"_s)});
    waitForSubmissions();
    ASSERT_EQ(ui.messages.size(), 1u) << "a secure request to a plain server must fail";
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"SSL handshake failed"_s)) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(service->requests(tagged(u"rid"_s)).empty());

    ui.messages.clear();
    startBlastSubmission({sampleRequest, u"http://127.0.0.1:1/Blast.cgi"_s});
    waitForSubmissions();
    EXPECT_EQ(texts(ui.messages), std::vector<QString>{u"Connection refused"_s});
    EXPECT_TRUE(ui.openedUrls.empty());
}

// The proxy the environment names carries the request: the double, as
// that proxy, gets it for a server that does not exist.
TEST_F(BlastDirect, TheEnvironmentsProxyCarriesTheRequest)
{
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", service->url(QString()).section(u'/', 0, 2).toLatin1());
    const QString blastUrl = u"http://blast.example.invalid/"_s + tagged(u"rid"_s) + u"/Blast.cgi"_s;
    startBlastSubmission({sampleRequest, blastUrl});
    waitForSubmissions();
    if (saved.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);

    EXPECT_TRUE(ui.messages.empty()) << texts(ui.messages).front().toStdString();
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_TRUE(ui.openedUrls[0].startsWith(blastUrl + u"?CMD=Get&RID=DOUBLE"_s)) << ui.openedUrls[0].toStdString();
    const std::vector<QJsonObject> requests = service->requests(tagged(u"rid"_s));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][u"path"_s].toString(), blastUrl);
}

// Over HTTPS the service's certificate must be one the system trusts: the
// double's own certificate is refused until the test adds it as trusted.
TEST_F(BlastDirect, HttpsReachesOnlyATrustedService)
{
    const QString certificate = QStringLiteral(TRACORA_TEST_DATA "/loopback-cert.pem");
    BlastDoubleProcess secure({u"--tls-cert"_s, certificate, u"--tls-key"_s,
                               QStringLiteral(TRACORA_TEST_DATA "/loopback-key.pem")});
    ASSERT_TRUE(secure.started());

    startBlastSubmission({sampleRequest, secure.url(u"rid/untrusted"_s, u"https"_s)});
    waitForSubmissions();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(u"SSL handshake failed"_s)) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.openedUrls.empty());
    EXPECT_TRUE(secure.requests(u"untrusted"_s).empty()) << "the request went to an untrusted server";

    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const QString trustedUrl = secure.url(u"rid/trusted"_s, u"https"_s);
    startBlastSubmission({sampleRequest, trustedUrl});
    waitForSubmissions();
    QSslConfiguration::setDefaultConfiguration(saved);

    EXPECT_EQ(ui.messages.size(), 1u) << texts(ui.messages).back().toStdString();
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_TRUE(ui.openedUrls[0].startsWith(trustedUrl + u"?CMD=Get&RID=DOUBLE"_s)) << ui.openedUrls[0].toStdString();
    const std::vector<QJsonObject> requests = secure.requests(u"trusted"_s);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][u"body"_s].toString().toLatin1(), sampleRequest);
}

TEST_F(BlastDirect, AnAddressThatIsNoWebAddressIsRefused)
{
    for (const QString& url : {u"ftp://127.0.0.1/Blast.cgi"_s, u"https:///Blast.cgi"_s, u"Blast.cgi"_s,
                               u"http://bad host/Blast.cgi"_s}) {
        SCOPED_TRACE(url.toStdString());
        ui.messages.clear();
        startBlastSubmission({sampleRequest, url});
        waitForSubmissions();
        EXPECT_EQ(texts(ui.messages),
                  std::vector<QString>{u"Invalid URL. The BLAST URL must include a valid protocol (http:// or "
                                       "https://), web address, and object (e.g. Blast.cgi). The default is "_s +
                                       defaultBlastUrl()});
    }
    EXPECT_TRUE(ui.openedUrls.empty());
}

// The answer is searched in its first 262144 bytes only: the line
// "RID = LARGE0123456789" is placed after pad bytes of other lines.
struct LimitCase {
    int pad;
    QString opened; // the request ID opened; empty: none
};

TEST_F(BlastDirect, OnlyTheAnswersFirstBytesAreRead)
{
    const LimitCase cases[] = {
        {262122, u"LARGE0123456789"_s}, // the line and its line feed fit
        {262123, u"LARGE0123456789"_s}, // the line ends at the limit
        {262124, u"LARGE012345678"_s},  // its last byte is past the limit
        {262138, QString()},            // only "RID = " is read
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.pad);
        ui.messages.clear();
        ui.openedUrls.clear();
        const QString answer = tagged(u"large/"_s + QString::number(c.pad));
        submit(answer);
        if (c.opened.isEmpty()) {
            EXPECT_EQ(texts(ui.messages), std::vector<QString>{unknownError});
            EXPECT_TRUE(ui.openedUrls.empty());
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(ui.openedUrls, std::vector<QString>{service->url(answer) + u"?CMD=Get&RID="_s + c.opened});
        }
    }
}

// A service that never answers, or never ends its answer, is given up
// after the time allowed, with one message.
TEST_F(BlastDirect, AServiceThatKeepsUsWaitingIsGivenUp)
{
    setBlastSubmissionTimeout(1s);
    for (const char* kind : {"silent", "trickle"}) {
        SCOPED_TRACE(kind);
        ui.messages.clear();
        startBlastSubmission({sampleRequest, service->url(tagged(QString::fromLatin1(kind)))});
        EXPECT_EQ(runningBlastSubmissions(), 1) << "the submission must not hold up the window thread";
        EXPECT_TRUE(ui.messages.empty());
        waitForSubmissions();
        EXPECT_EQ(texts(ui.messages), std::vector<QString>{u"The operation timed out"_s});
    }
    EXPECT_TRUE(ui.openedUrls.empty());
}

TEST_F(BlastDirect, SeveralSubmissionsRunAtOnce)
{
    setBlastSubmissionTimeout(3s);
    for (const char* kind : {"silent", "rid", "message", "rid", "status/500"})
        startBlastSubmission({sampleRequest, service->url(tagged(QString::fromLatin1(kind)))});
    EXPECT_EQ(runningBlastSubmissions(), 5);
    waitForSubmissions();

    std::vector<QString> messages = texts(ui.messages);
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (std::vector<QString>{u"HTTP error 500 - Internal server error"_s,
                                              u"Message ID#24 Error: Query contains no sequence data"_s,
                                              u"The operation timed out"_s}));
    ASSERT_EQ(ui.openedUrls.size(), 2u);
    EXPECT_NE(ui.openedUrls[0], ui.openedUrls[1]) << "each submission opens the page of its own request ID";
    EXPECT_EQ(service->requests(tagged(u"rid"_s)).size(), 2u);
}
} // namespace

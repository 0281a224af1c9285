#include "blast_direct.h"

#include "platform/ui_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Long enough for a slow line and a busy service; the service answers a
// submission at once and does the search afterwards.
std::chrono::milliseconds g_timeout = std::chrono::minutes(2);

// What the platform's internet layer says when a transfer runs out of time.
const QString timedOutText = u"The operation timed out"_s;

// One request on the wire: reads the answer up to the limit and settles on
// the first outcome that comes, whichever of status, body, failure or
// deadline it is.
class BlastExchange {
public:
    BlastExchange(QNetworkReply& reply, const QString& blastUrl, std::chrono::milliseconds timeout)
        : m_reply(reply), m_blastUrl(blastUrl)
    {
        m_reply.setReadBufferSize(blastAnswerLimit);
        QObject::connect(&m_reply, &QNetworkReply::metaDataChanged, &m_loop, [this] { checkStatus(); });
        QObject::connect(&m_reply, &QNetworkReply::readyRead, &m_loop, [this] { readAnswer(); });
        QObject::connect(&m_reply, &QNetworkReply::finished, &m_loop, [this] { finished(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_loop, [this] { settle(blastMessage(timedOutText)); });
        m_deadline.start(timeout);
    }

    std::optional<BlastOutcome> run()
    {
        if (!m_outcome)
            m_loop.exec();
        return m_outcome;
    }

private:
    // A status above 299 is the outcome, whatever the body says.
    bool checkStatus()
    {
        const QVariant status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || status.toInt() <= 299)
            return false;
        settle(blastMessage(httpErrorMessage(status.toInt())));
        return true;
    }

    void readAnswer()
    {
        if (m_outcome)
            return;
        m_answer += m_reply.read(blastAnswerLimit - m_answer.size());
        if (m_answer.size() >= blastAnswerLimit)
            settle(blastAnswerOutcome(m_answer, m_blastUrl));
    }

    void finished()
    {
        if (m_outcome || checkStatus())
            return;
        if (m_reply.error() != QNetworkReply::NoError) {
            settle(blastMessage(m_reply.errorString()));
            return;
        }
        readAnswer();
        settle(blastAnswerOutcome(m_answer, m_blastUrl));
    }

    // The first outcome counts; the transfer stops there, when the reply
    // that is still running goes away with the exchange.
    void settle(const BlastOutcome& outcome)
    {
        if (m_outcome)
            return;
        m_outcome = outcome;
        m_deadline.stop();
        m_loop.quit();
    }

    QNetworkReply& m_reply;
    QString m_blastUrl;
    QByteArray m_answer;
    QEventLoop m_loop;
    QTimer m_deadline;
    std::optional<BlastOutcome> m_outcome;
};

QNetworkRequest formPost(const QUrl& url)
{
    QNetworkRequest post(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    // A redirect is the service telling us something is wrong with the
    // address; it is reported, not followed.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    post.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    post.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return post;
}

// The threads of the submissions still running; touched on the window
// thread only.
std::vector<QPointer<QThread>>& submissionThreads()
{
    static std::vector<QPointer<QThread>> threads;
    return threads;
}

void forgetEndedThreads()
{
    std::erase_if(submissionThreads(), [](const QPointer<QThread>& thread) { return thread.isNull(); });
}

void stopOnQuit()
{
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &stopBlastSubmissions);
    connected = true;
}
} // namespace

std::chrono::milliseconds blastSubmissionTimeout()
{
    return g_timeout;
}

void setBlastSubmissionTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
}

std::optional<BlastOutcome> postBlastRequest(const BlastRequest& request, std::chrono::milliseconds timeout)
{
    const std::optional<QUrl> url = blastPostUrl(request.blastUrl);
    if (!url)
        return blastMessage(invalidBlastUrlMessage());
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.post(formPost(*url), request.text));
    BlastExchange exchange(*reply, request.blastUrl, timeout);
    return exchange.run();
}

void showBlastOutcome(const BlastOutcome& outcome)
{
    if (outcome.kind == BlastOutcomeKind::openResults)
        uiServices().openUrl(outcome.text);
    else
        uiServices().messageBox(outcome.text, MessageIcon::warning);
}

void startBlastSubmission(BlastRequest request)
{
    // The proxy comes from the environment and the desktop's settings, as
    // for every other program of the session; not every Qt build looks
    // there unless asked.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    stopOnQuit();
    forgetEndedThreads();
    const std::chrono::milliseconds timeout = g_timeout;
    QThread* thread = QThread::create([request = std::move(request), timeout] {
        const std::optional<BlastOutcome> outcome = postBlastRequest(request, timeout);
        if (outcome)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [shown = *outcome] { showBlastOutcome(shown); }, Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    submissionThreads().emplace_back(thread);
    thread->start();
}

int runningBlastSubmissions()
{
    forgetEndedThreads();
    return int(submissionThreads().size());
}

void stopBlastSubmissions()
{
    forgetEndedThreads();
    for (const QPointer<QThread>& thread : submissionThreads()) {
        thread->quit();
        thread->wait();
    }
}

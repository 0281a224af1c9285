/*
 * Turns what the BLAST service sends back into a BlastOutcome. blastAnswerOutcome reads at most
 * blastAnswerLimit bytes and first looks for a request ID line, building the results address from
 * it. Failing that, it looks for a service message, and otherwise gives a fixed unknown-error
 * text. The other functions check the post address and word HTTP errors from a fixed table of
 * reason phrases.
 */
#include "blast_answer.h"

#include "blast_addresses.h"

#include <QRegularExpression>
#include <array>

using namespace Qt::StringLiterals;

namespace {
struct StatusText {
    int status;
    const char* text;
};

// Searched one entry at a time by httpStatusText; a status not listed here, such as 200 or 306,
// gets no phrase.
constexpr std::array statusTexts = {
    StatusText{300, "Server couldn't decide what to return"},
    StatusText{301, "Object permanently moved"},
    StatusText{302, "Object temporarily moved"},
    StatusText{303, "Redirection w/ new access method"},
    StatusText{304, "If-modified-since was not modified"},
    StatusText{305, "Redirection to proxy, location header specifies proxy to use"},
    StatusText{307, "HTTP/1.1: keep same verb"},
    StatusText{400, "Invalid syntax"},
    StatusText{401, "Access denied"},
    StatusText{402, "Payment required"},
    StatusText{403, "Request forbidden"},
    StatusText{404, "Object not found"},
    StatusText{405, "Method is not allowed"},
    StatusText{406, "No response acceptable to client found"},
    StatusText{407, "Proxy authentication required"},
    StatusText{408, "Server timed out waiting for request"},
    StatusText{409, "User should resubmit with more info"},
    StatusText{410, "The resource is no longer available"},
    StatusText{411, "The server refused to accept request w/o a length"},
    StatusText{412, "Precondition given in request failed"},
    StatusText{413, "Request entity was too large"},
    StatusText{414, "Request URI too long"},
    StatusText{415, "Unsupported media type"},
    StatusText{500, "Internal server error"},
    StatusText{501, "Required not supported"},
    StatusText{502, "Error response received from gateway"},
    StatusText{503, "Temporarily overloaded"},
    StatusText{504, "Timed out waiting for gateway"},
    StatusText{505, "HTTP version not supported"},
};

// (*ANYCRLF) makes "^", "$" and "." treat CR, LF and CR LF alike as line
// ends, so a page served with CR LF lines gives no CR in the request ID.
const QRegularExpression& requestIdPattern()
{
    // Leading white space is allowed before "RID = ", and the capture runs to the end of that line
    // only; the first such line in the page wins.
    static const QRegularExpression pattern(u"(*ANYCRLF)^\\s*RID = (.+)$"_s,
                                            QRegularExpression::MultilineOption);
    return pattern;
}

const QRegularExpression& serviceMessagePattern()
{
    // The dot does not cross line ends and is greedy, so the capture runs to the last "</p>" on
    // the same line as "Message ID#".
    static const QRegularExpression pattern(u"(*ANYCRLF)(Message ID#\\d+ .+)</p>"_s);
    return pattern;
}
} // namespace

BlastOutcome blastMessage(const QString& text)
{
    return {BlastOutcomeKind::message, text};
}

std::optional<QUrl> blastPostUrl(const QString& blastUrl)
{
    // StrictMode makes a malformed address invalid rather than repaired, and only http or https
    // with a non-empty host is accepted.
    const QUrl url(blastUrl, QUrl::StrictMode);
    const bool web = url.scheme() == u"http"_s || url.scheme() == u"https"_s;
    if (!url.isValid() || !web || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString invalidBlastUrlMessage()
{
    return u"Invalid URL. The BLAST URL must include a valid protocol (http:// or https://), web address, "
           "and object (e.g. Blast.cgi). The default is "_s + defaultBlastUrl();
}

QString httpStatusText(int status)
{
    for (const StatusText& entry : statusTexts) {
        if (entry.status == status)
            return QString::fromLatin1(entry.text);
    }
    return {};
}

QString httpErrorMessage(int status)
{
    const QString text = httpStatusText(status);
    // 404 gives "HTTP error 404 - Object not found"; 299 has no phrase and gives just "HTTP error
    // 299".
    return u"HTTP error %1%2%3"_s.arg(status).arg(text.isEmpty() ? QString() : u" - "_s, text);
}

BlastOutcome blastAnswerOutcome(const QByteArray& answer, const QString& blastUrl)
{
    // Bytes past the limit are dropped before decoding, so a long page is judged on its start
    // alone.
    const QString page = QString::fromUtf8(answer.left(blastAnswerLimit));
    const QRegularExpressionMatch id = requestIdPattern().match(page);
    if (id.hasMatch() && !id.captured(1).isEmpty())
        return {BlastOutcomeKind::openResults, u"%1?CMD=Get&RID=%2"_s.arg(blastUrl, id.captured(1))};
    const QRegularExpressionMatch message = serviceMessagePattern().match(page);
    if (message.hasMatch())
        return blastMessage(message.captured(1));
    return blastMessage(u"Unknown error: no results were produced. Try instead to copy-and-paste the sequence "
                        "on the BLAST web site."_s);
}

#pragma once
// What a direct BLAST submission ends in: the results page to open, or a
// message for the user. Made from the service's answer, its HTTP status or
// the reason the exchange failed; apart from the network code so that each
// rule can be checked on its own.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

enum class BlastOutcomeKind { openResults, message };

struct BlastOutcome {
    BlastOutcomeKind kind = BlastOutcomeKind::message;
    QString text; // the results address, or the message
    bool operator==(const BlastOutcome&) const = default;
};

BlastOutcome blastMessage(const QString& text);

// The most of an answer that is read; the rest is never looked at.
constexpr qsizetype blastAnswerLimit = 262144;

// The address a submission posts to: http or https with a server. nullopt
// for anything else.
std::optional<QUrl> blastPostUrl(const QString& blastUrl);

// The message for an address that blastPostUrl refuses.
QString invalidBlastUrlMessage();

// The reason phrase the program knows for a status; empty for the others.
QString httpStatusText(int status);

// "HTTP error 404 - Object not found", or without the dash and the text
// where the status has none.
QString httpErrorMessage(int status);

// An answer with status 200: the results page of the request ID it names,
// or the service's "Message ID#" text, or the unknown-error message.
BlastOutcome blastAnswerOutcome(const QByteArray& answer, const QString& blastUrl);

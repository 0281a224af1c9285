// Reading the service's answer: where a request ID counts, what the
// service's own message is, and the message when the answer has neither.

#include "blast/blast_answer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString blastUrl = u"https://blast.example.org/Blast.cgi"_s;
// Expected whenever the answer yields neither a usable request ID nor a complete message from the
// service.
const QString unknownError = u"Unknown error: no results were produced. Try instead to copy-and-paste the "
                             "sequence on the BLAST web site."_s;

// Builds the outcome expected for a found request ID: the address plus "?CMD=Get&RID=" and the ID,
// so "ABC123" gives ".../Blast.cgi?CMD=Get&RID=ABC123".
BlastOutcome results(const QString& id)
{
    return {BlastOutcomeKind::openResults, blastUrl + u"?CMD=Get&RID="_s + id};
}

struct AnswerCase {
    const char* label;
    QByteArray answer;
    BlastOutcome outcome;
};

TEST(BlastAnswer, TheRequestIdOrTheServicesMessage)
{
    // These cases fix the reading rules: "RID = " counts only at the start of a line and with a
    // nonempty ID, a CR before the line feed is not part of the ID, and an ID wins over a later
    // message. A message needs a number after "ID#" and its "</p>" on the same line.
    const AnswerCase cases[] = {
        {"id on a line of its own", "<!--\n    RID = ABC123\n    RTOE = 9\n-->", results(u"ABC123"_s)},
        {"lines ending in CR LF", "<!--\r\n  RID = ABC123\r\n-->\r\n", results(u"ABC123"_s)},
        {"id at the very end", "x\nRID = Z9", results(u"Z9"_s)},
        {"id within a line", "<p>The RID = ABC123 is yours</p>\n", blastMessage(unknownError)},
        {"empty id", "RID = \nmore\n", blastMessage(unknownError)},
        {"id before a message", "RID = R1\n<p>Message ID#3 Busy</p>", results(u"R1"_s)},
        {"message", "<p class=\"error\">Message ID#24 Error: no sequence</p>\r\n",
         blastMessage(u"Message ID#24 Error: no sequence"_s)},
        {"message without its number", "<p>Message ID# Error: no sequence</p>", blastMessage(unknownError)},
        {"message without its paragraph end", "<p>Message ID#24 Error: no sequence\n</p>",
         blastMessage(unknownError)},
        {"neither", "<html><body>Down for maintenance</body></html>", blastMessage(unknownError)},
        {"nothing", "", blastMessage(unknownError)},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.label);
        const BlastOutcome outcome = blastAnswerOutcome(c.answer, blastUrl);
        EXPECT_EQ(outcome.kind, c.outcome.kind);
        // The texts are compared as std::string, which gtest can print in a failure report.
        EXPECT_EQ(outcome.text.toStdString(), c.outcome.text.toStdString());
    }
}

TEST(BlastAnswer, AnIdPastTheLimitIsNotSeen)
{
    // Exactly blastAnswerLimit line feeds push the first "RID = " past the limit, so only the
    // fallback message is seen.
    const QByteArray filler(blastAnswerLimit, '\n');
    EXPECT_EQ(blastAnswerOutcome(filler + "RID = LATE\n", blastUrl), blastMessage(unknownError));
    // With the limit less 8 filler bytes, the 8-byte "RID = AB" ends exactly at the limit, so it
    // is read in full and "AB" is the ID.
    EXPECT_EQ(blastAnswerOutcome(filler.left(blastAnswerLimit - 8) + "RID = AB", blastUrl), results(u"AB"_s));
}
} // namespace

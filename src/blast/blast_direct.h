#pragma once
// Direct BLAST submission: the request posted by the program itself on a
// worker thread, the request ID in the answer opened as a results page in
// the browser. The window never waits for the service; what the
// submission ends in comes back to the window thread as one posted step.

#include "blast_answer.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

// One submission: the form-encoded request and the address it goes to.
struct BlastRequest {
    QByteArray text;
    QString blastUrl;
};

// How long a submission may take in all, from connecting to the last byte
// read, before it is given up; tests shorten it.
std::chrono::milliseconds blastSubmissionTimeout();
void setBlastSubmissionTimeout(std::chrono::milliseconds timeout);

// Posts the request and waits for its end on the calling thread, in an
// event loop of its own. nullopt when the thread was asked to quit first.
std::optional<BlastOutcome> postBlastRequest(const BlastRequest& request, std::chrono::milliseconds timeout);

// Opens the results page or shows the message through the UI services.
void showBlastOutcome(const BlastOutcome& outcome);

// Starts a submission on a thread of its own and returns at once. Its
// outcome is shown on the window thread.
void startBlastSubmission(BlastRequest request);

// Submissions whose thread has not ended yet.
int runningBlastSubmissions();

// Asks every running submission to give up and waits for its thread; the
// program does this on its way out.
void stopBlastSubmissions();

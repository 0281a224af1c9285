#pragma once
// Access to the real trace files beside the checkout and their JSON
// descriptions, for tests of every reader and writer.

#include <QJsonObject>
#include <QString>
#include <QStringList>

class CBaseCalls;
class CTraces;
struct TraceChannel;

// The folder of the shared traces, or empty when it is not there.
QString sharedTracesDir();
// Every trace file there (not the JSON files), sorted.
QStringList sharedTraceFiles();
QString sharedTracePath(const QString& name);
// A copy of a shared trace the test may change (the shared folder is
// read-only), at target; returns target.
QString copySharedTrace(const QString& name, const QString& target);
QJsonObject expectedFor(const QString& name);

// GoogleTest checks; `what` names the thing compared in failure messages.
void expectCallsMatch(const CBaseCalls& calls, const QJsonObject& expected, const QString& what);
void expectChannelMatches(const TraceChannel& channel, const QJsonObject& summary, const QString& what);
// Compares channels in slot order (ABIF "traces"/"rawTraces").
void expectTracesMatch(const CTraces& traces, const QJsonValue& expected, const QString& what);
// Compares channels by letter (SCF/ZTR "tracesByLetter").
void expectTracesByLetter(const CTraces& traces, const QJsonValue& expected, const QString& what);

#define SKIP_WITHOUT_SHARED_TRACES()                                                                      \
    do {                                                                                                  \
        if (sharedTracesDir().isEmpty())                                                                  \
            GTEST_SKIP() << "the shared trace folder " TRACORA_SHARED_TRACES " is missing";               \
    } while (0)

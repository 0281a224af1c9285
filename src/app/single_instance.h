#pragma once
// One program per user: a second start hands its files to the running
// program and ends.
//
// Two things in the user's runtime folder stand for it. The lock file
// "Tracora263_Mutex.lock" is held by the first program while it starts, so a
// second start waits (up to 2000 ms) until the first can take files; a lock
// left by a process that died is stale and taken over at once. The local
// socket "Tracora263_Main_Frame", readable by the user alone, is where the
// running program listens for files: each comes as one 552-byte message and
// is answered with 1 when accepted.
//
// Use at start-up:
//   SingleInstance instance;
//   const HandOverResult handed = instance.handOver(options, files);
//   if (handed.endNow) return 0;           // the running program took them
//   files = handed.filesToOpen;            // what this start opens itself
//   ... settings, first window ...
//   if (instance.isFirstInstance()) instance.listen(openHandedFile);
//   ... show the window ...
//   instance.startupComplete();

#include "app/instance_message.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

struct HandOverResult {
    // The running program accepted at least one file and none is left.
    bool endNow = false;
    // The files this start opens itself: all of them when nothing was
    // handed over, otherwise those the running program could not take
    // (a path too long for the message, or a refused message).
    QStringList filesToOpen;
};

// Called for each accepted message; returns whether the file was taken
// (the answer 1). It runs while the sender waits for the answer, so it
// should only queue the open.
using InstanceMessageHandler = std::function<bool(const InstanceMessage&)>;

class SingleInstance {
public:
    // The user's runtime folder ($XDG_RUNTIME_DIR).
    static QString defaultFolder();

    // Takes the start-up lock when it is free and looks for a running
    // program. folder holds the lock file and the socket.
    explicit SingleInstance(const QString& folder = defaultFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // No other program was running or starting when this one started.
    bool isFirstInstance() const { return m_first; }

    // Hands each file to the running program. Nothing is handed over (and
    // every file is left to this start) when this is the first program, when
    // the switches ask for a program of its own, when there are no files,
    // when the starting program does not finish within waitMs, or when no
    // program listens.
    HandOverResult handOver(const StartupOptions& options, const QStringList& files, int waitMs = 2000);

    // Listens for files from later starts; false when the socket cannot be
    // made. A socket left by a program that died is replaced.
    bool listen(InstanceMessageHandler handler);

    // Start-up is over: later starts may hand their files over now.
    void startupComplete();

    QString serverName() const { return m_serverName; }

private:
    bool sendAll(const StartupOptions& options, const QStringList& files, HandOverResult& result) const;

    std::unique_ptr<QLockFile> m_lock;
    QString m_serverName;
    bool m_first = false;
    bool m_lockHeldElsewhere = false;
    std::unique_ptr<QLocalServer> m_server;
    InstanceMessageHandler m_handler;
};

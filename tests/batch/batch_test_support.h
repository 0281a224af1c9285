#pragma once
// Helpers of the command-line and batch tests: a scratch folder holding
// copies of the shared traces, runs of the built program in it, and an
// overwrite prompt that answers from a list.

#include "batch/batch_overwrite.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

// A temporary folder; the program run in it keeps its settings and user
// data there too (XDG_CONFIG_HOME, XDG_DATA_HOME).
class ScratchFolder {
public:
    ScratchFolder();
    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Copies a shared trace under its own name (or as), writable.
    QString copyTrace(const QString& name, const QString& as = {}) const;
    QString settingsFile() const { return path(QStringLiteral("config/Ornivale/Tracora.conf")); }

private:
    QTemporaryDir m_dir;
};

struct ProgramRun {
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs build/src/app/tracora with the arguments in the folder. The child
// hook runs in the child before the program starts (for resource limits).
ProgramRun runTracora(const ScratchFolder& folder, const QStringList& arguments,
                      const std::function<void()>& childHook = {});

// Runs a shell script in the folder, for what arguments cannot express: file
// names that are not UTF-8, pipes, redirections. The script finds the
// program in $TRACORA; variables ("LANG=C") are set for it.
ProgramRun runTracoraScript(const ScratchFolder& folder, const QString& script, const QStringList& variables = {});

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// Answers overwrite questions from a queue and records what was asked.
class QueuedOverwritePrompt : public COverwritePrompt {
public:
    OverwriteAnswer askOverwrite(const QString& path) override;
    bool askReplaceWithSequences(const QString& path, uint64_t size) override;

    std::deque<OverwriteAnswer> answers;
    bool replaceAnswer = true;
    QStringList asked;
};

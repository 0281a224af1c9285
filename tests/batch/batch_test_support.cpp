/*
 * Gives the batch and command-line tests their shared helpers. A ScratchFolder makes sure a
 * QCoreApplication exists and hands out writable copies of the shared traces. runTracora and
 * runTracoraScript both go through runInFolder, which starts the program or /bin/sh inside the
 * folder with its own config and data folders and the offscreen platform. The file helpers read
 * and write whole files, and QueuedOverwritePrompt answers questions from its queue while
 * recording each path asked.
 */
#include "batch_test_support.h"

#include "support/shared_traces.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

namespace {
// QProcess needs an application object; the tests have no main of their own.
void ensureApplication()
{
    // Static, because QCoreApplication keeps using argc and argv for its whole life; the instance
    // is made once and kept.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
} // namespace

ScratchFolder::ScratchFolder()
{
    ensureApplication();
}

QString ScratchFolder::copyTrace(const QString& name, const QString& as) const
{
    const QString target = path(as.isEmpty() ? name : as);
    // QFile::copy does not replace an existing file, so the old copy is removed first.
    QFile::remove(target);
    QFile::copy(sharedTracePath(name), target);
    // Owner read and write, so a test can overwrite or remove the copy whatever the shared trace's
    // own permissions.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

namespace {
ProgramRun runInFolder(const ScratchFolder& folder, const QString& program, const QStringList& arguments,
                       const QStringList& variables, const std::function<void()>& childHook)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings and user data land inside the folder, so runs leave the user's own untouched.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TRACORA"), QStringLiteral(TRACORA_EXECUTABLE));
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.root());
    if (childHook)
        process.setChildProcessModifier(childHook);
    process.start(program, arguments);
    ProgramRun run;
    // On a time-out after 120 s or a crash, the run keeps exit code -1 and empty output, so every
    // exit-code check then fails.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = process.readAllStandardError();
    return run;
}
} // namespace

ProgramRun runTracora(const ScratchFolder& folder, const QStringList& arguments,
                      const std::function<void()>& childHook)
{
    return runInFolder(folder, QStringLiteral(TRACORA_EXECUTABLE), arguments, {}, childHook);
}

ProgramRun runTracoraScript(const ScratchFolder& folder, const QString& script, const QStringList& variables)
{
    return runInFolder(folder, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, variables, {});
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

OverwriteAnswer QueuedOverwritePrompt::askOverwrite(const QString& path)
{
    asked << path;
    if (answers.empty())
        return OverwriteAnswer::cancel;
    const OverwriteAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool QueuedOverwritePrompt::askReplaceWithSequences(const QString& path, uint64_t)
{
    asked << path;
    // The size is not looked at; the answer is replaceAnswer, true unless a test sets it.
    return replaceAnswer;
}

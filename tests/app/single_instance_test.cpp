/*
 * Tests SingleInstance across processes. This process plays the running program: it claims the
 * instance in a temp folder, listens on its socket and marks start-up complete. A helper
 * executable plays a later start with "handover", or a first start stopped half-way with "hold".
 * runHelper keeps an event loop spinning while the helper runs, so this process can answer its
 * socket. The helper exits 0 when the later start would end and 3 when it keeps files, printing
 * those files one per line.
 */
#include "app/single_instance.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Stays at -1 with no output when the helper crashed or was killed after the time limit.
struct HelperRun {
    int exitCode = -1;
    QStringList output;
};

// Runs the helper while this process keeps serving its socket.
HelperRun runHelper(const QStringList& args)
{
    QProcess process;
    // An event loop is used instead of waitForFinished, which would block this process from
    // serving the socket the helper is talking to.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // only so a broken hand-over cannot hang the run
    process.start(QStringLiteral(APP_TEST_HELPER), args);
    loop.exec();
    HelperRun run;
    // Still running means the 60 second timer ended the loop, so the helper is killed and the
    // default run is returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Splits stdout into paths; SkipEmptyParts drops the empty piece after the final newline.
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// A first start of the program that stops half-way through its start-up.
class StartingProgram {
public:
    explicit StartingProgram(const QString& folder)
    {
        m_process.start(QStringLiteral(APP_TEST_HELPER), {QStringLiteral("hold"), folder});
        // The helper prints "first" or "not first" and then sleeps forever; if nothing arrives
        // within 30 seconds, firstLine is empty and the tests' check on it fails.
        m_process.waitForReadyRead(30000);
        m_firstLine = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    // Kills the helper, since it never ends on its own.
    ~StartingProgram() { kill(); }
    const QString& firstLine() const { return m_firstLine; }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_firstLine;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
};
} // namespace

TEST_F(SingleInstanceTest, LaterStartHandsFilesToTheRunningProgram)
{
    // 3 + 300 + 4 gives a 307-character path, expected to be too long to send.
    const QString tooLong = QStringLiteral("/t/") + QString(300, QLatin1Char('x')) + QStringLiteral(".ab1");
    const struct {
        const char* name;
        QString separate;
        QStringList files;
        bool accept;
        int exitCode;
        QStringList received;
        QStringList leftToOpen;
    } cases[] = {
        {"two files, both taken: the later start ends", "0", {"/t/a.ab1", "/t/b.scf"}, true, 0,
         {"/t/a.ab1", "/t/b.scf"}, {}},
        {"a path too long for the message stays with the later start", "0", {"/t/a.ab1", tooLong}, true, 3,
         {"/t/a.ab1"}, {tooLong}},
        {"a program of its own hands nothing over", "1", {"/t/a.ab1"}, true, 3, {}, {"/t/a.ab1"}},
        {"refused files are opened by the later start", "0", {"/t/a.ab1", "/t/b.scf"}, false, 3,
         {"/t/a.ab1", "/t/b.scf"}, {"/t/a.ab1", "/t/b.scf"}},
    };
    for (const auto& c : cases) {
        SingleInstance running(folder.path());
        ASSERT_TRUE(running.isFirstInstance()) << c.name;
        std::vector<InstanceMessage> received;
        ASSERT_TRUE(running.listen([&](const InstanceMessage& message) {
            received.push_back(message);
            return c.accept;
        })) << c.name;
        // A fully started program is needed for a hand-over; a held start makes a later one go on
        // alone.
        running.startupComplete();

        const HelperRun run =
            runHelper(QStringList{QStringLiteral("handover"), folder.path(), c.separate} + c.files);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.output, c.leftToOpen) << c.name;
        QStringList paths;
        for (const InstanceMessage& message : received) {
            paths << message.path;
            // The helper sets goToBase 120 and frame -1, and each message is expected to carry
            // them across.
            EXPECT_EQ(message.options.goToBase, 120) << c.name;
            EXPECT_EQ(message.options.frame, -1) << c.name;
        }
        EXPECT_EQ(paths, c.received) << c.name;
    }
}

TEST_F(SingleInstanceTest, NoRunningProgramLeavesEveryFileToTheStart)
{
    const HelperRun run = runHelper({QStringLiteral("handover"), folder.path(), QStringLiteral("0"),
                                     QStringLiteral("/t/a.ab1")});
    // With nothing listening, exit code 3 and the file printed back mean the start opens it
    // itself.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, QStringList{QStringLiteral("/t/a.ab1")});
}

TEST_F(SingleInstanceTest, StartWaitsForAStartingProgramThenGoesOnAlone)
{
    StartingProgram starting(folder.path());
    ASSERT_EQ(starting.firstLine(), QStringLiteral("first"));
    SingleInstance later(folder.path());
    // The held helper owns the instance, so this start is not first, yet it is expected to go on
    // with its own file.
    EXPECT_FALSE(later.isFirstInstance());
    const HandOverResult result = later.handOver(StartupOptions{}, {QStringLiteral("/t/a.ab1")}, 100);
    EXPECT_FALSE(result.endNow);
    EXPECT_EQ(result.filesToOpen, QStringList{QStringLiteral("/t/a.ab1")});
}

TEST_F(SingleInstanceTest, LockAndSocketOfAKilledProgramDoNotBlockANewStart)
{
    StartingProgram killed(folder.path());
    ASSERT_EQ(killed.firstLine(), QStringLiteral("first"));
    // Killing leaves the lock and socket of the dead process behind; a new start is still expected
    // to be first and able to listen.
    killed.kill();

    SingleInstance fresh(folder.path());
    EXPECT_TRUE(fresh.isFirstInstance());
    EXPECT_TRUE(fresh.listen([](const InstanceMessage&) { return true; }));
}

TEST_F(SingleInstanceTest, SocketIsForTheUserAlone)
{
    SingleInstance running(folder.path());
    ASSERT_TRUE(running.listen([](const InstanceMessage&) { return true; }));
    // serverName is checked as a file path, and group and other users must have neither read nor
    // write access.
    const QFileDevice::Permissions permissions = QFileInfo(running.serverName()).permissions();
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                | QFileDevice::WriteOther));
}

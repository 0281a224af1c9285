#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QtEndian>

namespace {
const QString lockFileName = QStringLiteral("Tracora263_Mutex.lock");
const QString socketName = QStringLiteral("Tracora263_Main_Frame");

// In front of each message on the socket: its identifier and its length,
// both 32-bit little-endian, as the copy-data envelope carries them.
constexpr qsizetype envelopeSize = 8;
constexpr qsizetype answerSize = 4;
constexpr int connectMs = 1000;
// The running program answers once it has queued the file; a program that
// hangs must not hold a new start for ever.
constexpr int answerMs = 30000;

QByteArray envelope(const QByteArray& message)
{
    QByteArray bytes(envelopeSize, '\0');
    qToLittleEndian<uint32_t>(instanceMessageId, bytes.data());
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(message.size()), bytes.data() + 4);
    return bytes + message;
}

void answer(QLocalSocket& socket, int32_t value)
{
    char bytes[answerSize];
    qToLittleEndian(value, bytes);
    socket.write(bytes, answerSize);
    socket.flush();
}

bool isListening(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    return socket.waitForConnected(connectMs);
}

// Reads the messages of one connection as they arrive and answers each. A
// message with another identifier or length ends the connection with the
// answer 0: nothing after it can be trusted to line up.
void serve(QLocalSocket* socket, const InstanceMessageHandler& handler)
{
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, pending, handler] {
        QPointer<QLocalSocket> alive(socket);
        pending->append(socket->readAll());
        while (alive && pending->size() >= envelopeSize) {
            const uint32_t id = qFromLittleEndian<uint32_t>(pending->constData());
            const uint32_t length = qFromLittleEndian<uint32_t>(pending->constData() + 4);
            if (id != instanceMessageId || length != instanceMessageSize) {
                pending->clear();
                answer(*socket, 0);
                socket->disconnectFromServer();
                return;
            }
            if (pending->size() < envelopeSize + instanceMessageSize)
                return;
            const std::optional<InstanceMessage> message =
                decodeInstanceMessage(QByteArrayView(*pending).sliced(envelopeSize, instanceMessageSize));
            pending->remove(0, envelopeSize + instanceMessageSize);
            const bool taken = message && handler(*message);
            if (alive)
                answer(*socket, taken ? 1 : 0);
        }
    });
}

// The running program's answer to one message; 0 when none comes.
int32_t readAnswer(QLocalSocket& socket)
{
    while (socket.bytesAvailable() < answerSize) {
        if (!socket.waitForReadyRead(answerMs))
            return 0;
    }
    char bytes[answerSize];
    if (socket.read(bytes, answerSize) != answerSize)
        return 0;
    return qFromLittleEndian<int32_t>(bytes);
}
} // namespace

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::SingleInstance(const QString& folder)
    : m_lock(std::make_unique<QLockFile>(folder + QLatin1Char('/') + lockFileName)),
      m_serverName(folder + QLatin1Char('/') + socketName)
{
    // Only a dead owner makes the lock stale, however long a start-up takes.
    m_lock->setStaleLockTime(0);
    const bool locked = m_lock->tryLock(0);
    m_lockHeldElsewhere = !locked && m_lock->error() == QLockFile::LockFailedError;
    m_first = !m_lockHeldElsewhere && !isListening(m_serverName);
    if (locked && !m_first)
        m_lock->unlock();
}

SingleInstance::~SingleInstance() = default;

HandOverResult SingleInstance::handOver(const StartupOptions& options, const QStringList& files, int waitMs)
{
    HandOverResult keepAll;
    keepAll.filesToOpen = files;
    if (m_first || options.separateInstance != 0 || files.isEmpty())
        return keepAll;
    if (m_lockHeldElsewhere) {
        if (!m_lock->tryLock(waitMs))
            return keepAll;
        m_lock->unlock();
    }
    HandOverResult result;
    if (!sendAll(options, files, result))
        return keepAll;
    return result;
}

bool SingleInstance::sendAll(const StartupOptions& options, const QStringList& files, HandOverResult& result) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(connectMs))
        return false;
    int taken = 0;
    for (const QString& file : files) {
        const std::optional<QByteArray> message = encodeInstanceMessage(options, file);
        const bool sent = message && socket.state() == QLocalSocket::ConnectedState
                          && socket.write(envelope(*message)) == envelopeSize + instanceMessageSize
                          && socket.waitForBytesWritten(answerMs);
        if (sent && readAnswer(socket) == 1)
            ++taken;
        else
            result.filesToOpen << file;
    }
    result.endNow = taken > 0 && result.filesToOpen.isEmpty();
    return true;
}

bool SingleInstance::listen(InstanceMessageHandler handler)
{
    m_handler = std::move(handler);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // A socket file with nobody behind it was left by a program that died.
        if (m_server->serverError() != QAbstractSocket::AddressInUseError || isListening(m_serverName))
            return false;
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName))
            return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket, m_handler);
    });
    return true;
}

void SingleInstance::startupComplete()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

#include "singleinstance/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");
constexpr int connectTimeoutMs = 2000;

QString userFolder()
{
    // The runtime folder is private to the user (XDG_RUNTIME_DIR, or a 0700 fallback Qt makes),
    // so neither another user's lock nor another user's socket can stand in for ours.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_folder(userFolder())
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath() const
{
    return m_folder + QLatin1Char('/') + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketName() const
{
    return m_folder + QLatin1Char('/') + m_name;
}

bool SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock left by a process that is gone counts as free, however young it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return listen();
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_error = tr("Cannot create the lock file %1.").arg(lockPath());
        // Without a usable lock nothing tells instances apart; running is better than refusing.
        return listen();
    }
    m_lock.reset();
    askRunningInstance();
    return false;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left behind is a dead instance's.
    QLocalServer::removeServer(socketName());
    if (!m_server->listen(socketName())) {
        m_error = tr("Cannot listen on %1: %2").arg(socketName(), m_server->errorString());
        return true; // still the one instance; a later start just cannot bring it forward
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine())
                    return;
                if (peer->readLine() == activateRequest)
                    emit activationRequested();
                peer->disconnectFromServer();
            });
        }
    });
    return true;
}

void SingleInstance::askRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(connectTimeoutMs))
        return; // still starting, or without a socket: nothing to bring forward
    socket.write(activateRequest);
    // What was written stays readable after we close, also for an instance whose event loop
    // has not started yet.
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
}

#include "singleinstance/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// A request is the line "activate", then one line "open <path>" per file, the path
// percent-encoded so that no file name can break a line; it ends when the sender closes.
const QByteArray activateLine = QByteArrayLiteral("activate");
const QByteArray openPrefix = QByteArrayLiteral("open ");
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

SingleInstance::SingleInstance(const QString& name, QObject* parent, int requestTimeout)
    : QObject(parent), m_name(name), m_folder(userFolder()), m_requestTimeout(requestTimeout)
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

bool SingleInstance::claim(const QStringList& filesToOpen)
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
    askRunningInstance(filesToOpen);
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
        while (QLocalSocket* peer = m_server->nextPendingConnection())
            accept(peer);
    });
    return true;
}

void SingleInstance::accept(QLocalSocket* peer)
{
    // Read as it comes, a buffer's worth at a time, so that an endless request is seen at its
    // limit and never held whole.
    peer->setReadBufferSize(maxRequestBytes + 1);
    auto request = std::make_shared<QByteArray>();
    auto* deadline = new QTimer(peer);
    deadline->setSingleShot(true);
    // Once done with a peer, nothing of it reaches this instance again.
    const auto letGo = [this, peer, deadline] {
        deadline->stop();
        disconnect(peer, nullptr, this, nullptr);
        peer->deleteLater();
    };
    const auto drop = [peer, letGo] {
        letGo();
        peer->abort();
    };
    const auto take = [peer, request, drop] {
        request->append(peer->readAll());
        if (request->size() <= maxRequestBytes)
            return true;
        drop();
        return false;
    };
    // The request is whole once the sender has closed.
    const auto finish = [this, request, take, letGo] {
        if (!take())
            return;
        letGo();
        readRequest(*request);
    };
    if (!take())
        return;
    if (peer->state() == QLocalSocket::UnconnectedState) {
        finish();
        return;
    }
    connect(peer, &QLocalSocket::readyRead, this, take);
    connect(peer, &QLocalSocket::disconnected, this, finish);
    connect(deadline, &QTimer::timeout, this, drop);
    deadline->start(m_requestTimeout);
}

void SingleInstance::readRequest(const QByteArray& request)
{
    const QList<QByteArray> lines = request.split('\n');
    if (lines.isEmpty() || lines.first() != activateLine)
        return;
    QStringList files;
    for (const QByteArray& line : lines)
        if (line.startsWith(openPrefix))
            files << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(openPrefix.size())));
    emit activationRequested(files);
}

void SingleInstance::askRunningInstance(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(connectTimeoutMs))
        return; // still starting, or without a socket: nothing to bring forward
    QByteArray request = activateLine + '\n';
    for (const QString& file : files)
        request += openPrefix + file.toUtf8().toPercentEncoding() + '\n';
    socket.write(request);
    // What was written stays readable after we close, also for an instance whose event loop
    // has not started yet.
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
}

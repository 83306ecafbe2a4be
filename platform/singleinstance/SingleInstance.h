#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running instance of a program per user: a lock file and a local socket, both named after
// the program, in the user's runtime folder. The first start holds the lock and listens; a later
// start finds the lock taken, asks the first over the socket to come forward (handing over the
// files it was asked to open) and gives up.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // A peer whose request passes 1 MiB or is not finished within requestTimeout ms is dropped, so
    // that no other process of the user can fill this one's memory or hold a request open.
    static constexpr int requestTimeoutMs = 5000;
    static constexpr qsizetype maxRequestBytes = 1024 * 1024;

    explicit SingleInstance(const QString& name, QObject* parent = nullptr,
                            int requestTimeout = requestTimeoutMs);
    ~SingleInstance() override;

    // True when this process is now the one instance. Otherwise another holds the lock; it has
    // been asked to come forward and to open the files when it already listens (a start still
    // under way may not). Without a usable lock or socket it still claims, with errorString().
    bool claim(const QStringList& filesToOpen = {});
    // Where the lock and the socket live; the socket's name is the folder plus the name.
    QString lockPath() const;
    QString socketName() const;
    QString errorString() const { return m_error; }

signals:
    // A later start asked this instance to show itself and to open these files (absolute paths).
    void activationRequested(const QStringList& files);

private:
    bool listen();
    void accept(QLocalSocket* peer);
    void readRequest(const QByteArray& request);
    void askRunningInstance(const QStringList& files);

    QString m_name;
    QString m_folder;
    int m_requestTimeout;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_error;
};

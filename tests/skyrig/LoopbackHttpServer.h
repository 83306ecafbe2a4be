#pragma once

#include <QProcess>
#include <QStringList>

// Debian's Python HTTP server on 127.0.0.1 and a free port, serving one folder and reporting the
// paths it was asked for (loopback_http.py). Stopped when the object goes.
class LoopbackHttpServer
{
public:
    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();

    // False with *error set when the server did not come up within a few seconds.
    bool start(const QString& folder, QString* error);
    QString url(const QString& path) const;
    // Every request path so far, oldest first.
    QStringList requests();

private:
    QProcess m_process;
    int m_port = 0;
    QStringList m_requests;
};

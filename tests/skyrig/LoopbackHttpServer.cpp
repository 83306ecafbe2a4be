/*
 * Runs the Python script as a child process and talks to it over its standard output. start()
 * reads lines until one gives the port, url() builds addresses on that port, and requests() later
 * reads the same pipe for request lines, so start() has to succeed first.
 */
#include "LoopbackHttpServer.h"

#include <QDeadlineTimer>

LoopbackHttpServer::~LoopbackHttpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool LoopbackHttpServer::start(const QString& folder, QString* error)
{
    // Not the python3 on PATH: that may be another interpreter without Debian's modules.
    const QString script =
        qEnvironmentVariable("CORVANA_SOURCE_DIR") + QStringLiteral("/tests/skyrig/loopback_http.py");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), {script, folder});
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // One read can bring several lines, so buffered ones are used up before waiting for new
        // data.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            m_port = line.mid(5).toInt();
            return m_port > 0;
        }
    }
    *error = QStringLiteral("the loopback HTTP server did not start: %1").arg(m_process.errorString());
    return false;
}

QString LoopbackHttpServer::url(const QString& path) const
{
    // The format supplies the slash, so path comes without a leading one.
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path);
}

QStringList LoopbackHttpServer::requests()
{
    // The server writes each line as it answers; a short wait collects what is in flight.
    m_process.waitForReadyRead(100);
    while (m_process.canReadLine()) {
        const QString line = QString::fromUtf8(m_process.readLine().trimmed());
        // "GET /a.ini" is kept as "/a.ini"; the list grows from call to call.
        if (line.startsWith(QLatin1String("GET ")))
            m_requests << line.mid(4);
    }
    return m_requests;
}

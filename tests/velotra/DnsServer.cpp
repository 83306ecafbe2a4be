/*
 * Runs dnsmasq as a child process and hands it the records as command-line options. start() picks
 * a free port, launches the program and reads its log until the line that reports it as started; a
 * failed try is killed and repeated on a new port, up to five times. address() names the port of
 * the latest try, so it is useful only once start() has returned an empty string. The destructor
 * stops the child.
 */
#include "DnsServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUdpSocket>

#include <unistd.h>

namespace {

// A port free for both UDP and TCP on 127.0.0.1 at the moment of asking.
quint16 freeDnsPort()
{
    // The system picks the UDP port and TCP must then get the same number; if TCP finds it taken,
    // the next round asks for another. Both sockets close on return, so another process can still
    // grab the port, which start() meets by trying again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QUdpSocket udp;
        if (!udp.bind(QHostAddress::LocalHost, 0))
            continue;
        QTcpServer tcp;
        if (tcp.listen(QHostAddress::LocalHost, udp.localPort()))
            return udp.localPort();
    }
    return 0;
}

} // namespace

DnsServer::DnsServer(const QStringList& records) : m_records(records) {}

DnsServer::~DnsServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // A child that ignores the polite request for five seconds is killed; the wait after that
        // collects it before m_process is destroyed.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString DnsServer::start()
{
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("dnsmasq"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty())
        return QStringLiteral("dnsmasq is not installed (scripts/setup installs it)");
    QString failure;
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeDnsPort();
        QStringList arguments{QStringLiteral("--keep-in-foreground"),
                              QStringLiteral("--no-resolv"),
                              QStringLiteral("--no-hosts"),
                              QStringLiteral("--port=%1").arg(m_port),
                              QStringLiteral("--listen-address=127.0.0.1"),
                              QStringLiteral("--bind-interfaces"),
                              QStringLiteral("--conf-file=/dev/null"),
                              QStringLiteral("--pid-file"),
                              QStringLiteral("--log-facility=-"),
                              QStringLiteral("--local=/test/")};
        // As root dnsmasq would otherwise drop to a user that may not exist here.
        if (geteuid() == 0)
            arguments << QStringLiteral("--user=root");
        arguments << m_records;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
        // Collected across reads, since the awaited words may arrive split between two of them.
        QByteArray log;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            log += m_process.readAll();
            // Logged once the sockets are bound.
            if (log.contains("started, version"))
                return QString();
        }
        failure = QString::fromLocal8Bit(log);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    return QStringLiteral("dnsmasq did not start: ") + failure;
}

QByteArray DnsServer::address() const
{
    return "127.0.0.1:" + QByteArray::number(m_port);
}

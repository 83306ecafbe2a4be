/*
 * Starts the Python sink script as a child process and gives it a temporary folder, where
 * messages() later looks for numbered files. start() returns once the child has printed its ready
 * line or has failed, so an empty result means that the child has announced itself. The destructor
 * body ends the child first; the folder member goes after it.
 */
#include "SmtpSink.h"

#include <QDeadlineTimer>
#include <QDir>

SmtpSink::SmtpSink() = default;

SmtpSink::~SmtpSink()
{
    if (m_process.state() != QProcess::NotRunning) {
        // The server stops when its standard input closes.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SmtpSink::script(const QString& name)
{
    return QStringLiteral(VELOTRA_SCRIPTS_DIR "/") + name;
}

QString SmtpSink::python()
{
    // "python3" on PATH may be another interpreter without Debian's aiosmtpd.
    return QStringLiteral("/usr/bin/python3");
}

QString SmtpSink::start(const QString& host, quint16 port, const QStringList& options)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    m_process.start(python(), QStringList{script(QStringLiteral("smtp_sink.py")), host, QString::number(port),
                                          m_dir.path()} +
                                  options);
    QByteArray output;
    const QDeadlineTimer deadline(15000);
    // Output is gathered across reads because the marker may arrive in pieces, such as "rea" and
    // then "dy\n". A child that exits early ends the loop before the 15 seconds are up.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        output += m_process.readAllStandardOutput();
        if (output.contains("ready\n"))
            return QString();
    }
    m_process.kill();
    m_process.waitForFinished(5000);
    return QStringLiteral("aiosmtpd did not start: ") +
           QString::fromLocal8Bit(m_process.readAllStandardError());
}

QStringList SmtpSink::messages() const
{
    QStringList paths;
    // Counting stops at the first gap: with 1.eml and 3.eml present, only the first is listed.
    for (int n = 1; QFile::exists(m_dir.filePath(QStringLiteral("%1.eml").arg(n))); ++n)
        paths << m_dir.filePath(QStringLiteral("%1.eml").arg(n));
    return paths;
}

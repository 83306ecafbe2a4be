/*
 * Starts the name server, then the mail sink, and points the environment at them only when both
 * have started. The free functions then turn stored messages, envelopes and PDF attachments into
 * values a test can compare.
 */
#include "LoopbackMail.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString LoopbackMail::start()
{
    const QString dnsFailure = m_dns.start();
    if (!dnsFailure.isEmpty())
        return dnsFailure;
    // Listening on port 0 makes the system choose a free port. The probe must be closed before the
    // sink starts, because the sink binds that same number.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("no free port on 127.0.0.1: %1").arg(probe.errorString());
    m_port = probe.serverPort();
    probe.close();
    const QString sinkFailure = m_sink.start(QStringLiteral("127.0.0.1"), m_port);
    if (!sinkFailure.isEmpty())
        return sinkFailure;
    // Held as members so the settings outlast this call; the earlier failure returns leave both
    // variables untouched.
    m_nameServer.emplace("VELOTRA_NAME_SERVER", m_dns.address());
    m_smtpPort.emplace("VELOTRA_SMTP_PORT", QByteArray::number(m_port));
    return QString();
}

QJsonObject inspectMessage(const QString& eml)
{
    QProcess python;
    python.start(SmtpSink::python(), {SmtpSink::script(QStringLiteral("inspect_message.py")), eml});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QJsonObject{{QStringLiteral("error"), QString::fromLocal8Bit(python.readAllStandardError())}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject envelopeOf(const QString& eml)
{
    QString json = eml;
    // The envelope sits beside its message: 1.eml goes with 1.json. An unreadable file gives an
    // empty object.
    json.replace(QLatin1String(".eml"), QLatin1String(".json"));
    return QJsonDocument::fromJson(contentOf(json)).object();
}

QByteArray partPayload(const QJsonValue& part)
{
    return QByteArray::fromBase64(part.toObject().value(QStringLiteral("payload")).toString().toLatin1());
}

QMap<QString, QByteArray> pdfAttachments(const QByteArray& pdf)
{
    QMap<QString, QByteArray> files;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("in.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return files;
    // Closing flushes the buffered bytes, so pdfdetach reads the whole PDF.
    file.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    if (QProcess::execute(QStringLiteral("pdfdetach"),
                          {QStringLiteral("-saveall"), QStringLiteral("-o"), out, file.fileName()}) != 0)
        return files;
    for (const QString& name : QDir(out).entryList(QDir::Files))
        files.insert(name, contentOf(out + QLatin1Char('/') + name));
    return files;
}

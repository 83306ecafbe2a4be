#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd under Debian's Python) that stores what it accepts.
class SmtpSink
{
public:
    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    // Empty on success, else what went wrong.
    // options are smtp_sink.py's: "--starttls" or "--tls", "--login USER PASSWORD".
    QString start(const QString& host, quint16 port, const QStringList& options = {});
    // The authority that issued the server's certificate, with "--starttls" or "--tls".
    QString authorityFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    // Paths of the stored messages (<n>.eml) in arrival order; each has its envelope in <n>.json.
    QStringList messages() const;

    // The scripts beside the test sources, and the interpreter that has Debian's modules.
    static QString script(const QString& name);
    static QString python();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// A real name server (dnsmasq) on 127.0.0.1 and a free port, answering only from the records
// it is given; everything under ".test" that it does not know is answered as unknown.
class DnsServer
{
public:
    explicit DnsServer(const QStringList& records);
    ~DnsServer();
    DnsServer(const DnsServer&) = delete;
    DnsServer& operator=(const DnsServer&) = delete;

    // Empty on success, else what went wrong.
    QString start();
    // "127.0.0.1:<port>", as the resolver takes it.
    QByteArray address() const;

private:
    QStringList m_records;
    QProcess m_process;
    quint16 m_port = 0;
};

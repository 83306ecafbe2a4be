#pragma once

#include "DnsResolver.h"
#include "SmtpConnection.h"

#include <QByteArray>

class MimeMessage;

// Delivery of one message to the first exchanger of the recipient's domain that greets properly.
class Mailer
{
public:
    // Replies are awaited at most this long, well under the 30 seconds the main program waits.
    static constexpr int ReplyTimeoutMs = 10000;
    static constexpr int ConnectTimeoutMs = 10000;

    Mailer(DnsResolver& resolver, quint16 smtpPort);

    // What follows the first at sign, or the whole address without one; at most 100 characters.
    static QByteArray domainOf(const QByteArray& recipient);

    QList<QByteArray> findMailExchangers(const QByteArray& domain);
    // True with an open, greeted connection to the first exchanger that took it.
    bool connectToDomain(const QByteArray& domain, int connectTimeoutMs);
    // One transaction on the open connection; the connection is closed afterwards either way.
    bool deliver(const MimeMessage& message);

private:
    bool connectToHost(const QByteArray& host, int connectTimeoutMs);

    DnsResolver& m_resolver;
    quint16 m_port;
    SmtpConnection m_connection;
};

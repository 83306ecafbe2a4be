#pragma once

#include <QByteArray>

#include <velotra/DnsResolver.h>
#include <velotra/SmtpConnection.h>

class MimeMessage;

// Delivery of one message to the first exchanger of the recipient's domain that greets properly,
// or to the user's submission relay, all of it, name lookups included, before one deadline.
class Mailer
{
public:
    // The user's own mail server, which takes the message on with a login.
    struct Relay
    {
        enum class Security
        {
            StartTls, // plain connect, then STARTTLS (port 587)
            Tls,      // TLS from the start (port 465)
            None      // no encryption, and therefore no login
        };
        QByteArray host;
        quint16 port = 0;
        Security security = Security::StartTls;
        QByteArray user; // empty: no login
        QByteArray password;
    };

    // The main program waits 30 seconds for the whole run; the run ends before that, so that
    // no message goes out after the program has counted it as failed.
    static constexpr int deadlineMs = 25000;
    // Each step waits at most this long, and never past the deadline.
    static constexpr int replyTimeoutMs = 10000;
    static constexpr int connectTimeoutMs = 10000;

    using Clock = SmtpConnection::Clock;
    using Outcome = SmtpConnection::Outcome;

    Mailer(DnsResolver& resolver, quint16 smtpPort, Clock::time_point deadline);

    // What follows the last at sign, or the whole address without one; at most 100 characters.
    static QByteArray domainOf(const QByteArray& recipient);

    QList<QByteArray> findMailExchangers(const QByteArray& domain);
    // True with an open, greeted connection to the first exchanger that took it.
    bool connectToDomain(const QByteArray& domain, int timeoutMs);
    // True with an open connection to the relay, encrypted and logged in as it asks; otherwise
    // error says why, in the user's words.
    bool connectToRelay(const Relay& relay, int timeoutMs, QByteArray& error);
    // One transaction on the open connection; the connection is closed afterwards either way.
    Outcome deliver(const MimeMessage& message);

private:
    bool connectToHost(const QByteArray& host, int timeoutMs);

    DnsResolver& m_resolver;
    quint16 m_port;
    Clock::time_point m_deadline;
    SmtpConnection m_connection;
};

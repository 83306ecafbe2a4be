#include <climits>
#include <unistd.h>
#include <velotra/Mailer.h>
#include <velotra/MimeMessage.h>

namespace {

QByteArray ownHostName()
{
    // The last byte stays zero whatever gethostname() writes, so a cut-off name is still
    // terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return QByteArrayLiteral("localhost");
    return QByteArray(name);
}

} // namespace

Mailer::Mailer(DnsResolver& resolver, quint16 smtpPort, Clock::time_point deadline)
    : m_resolver(resolver), m_port(smtpPort), m_deadline(deadline), m_connection(replyTimeoutMs, deadline)
{
    m_resolver.setDeadline(deadline);
}

QByteArray Mailer::domainOf(const QByteArray& recipient)
{
    // The last at sign: a quoted local part may hold one itself, the domain never does.
    const qsizetype at = recipient.lastIndexOf('@');
    return (at < 0 ? recipient : recipient.mid(at + 1)).left(100);
}

QList<QByteArray> Mailer::findMailExchangers(const QByteArray& domain)
{
    return m_resolver.findMailExchangers(domain);
}

bool Mailer::connectToDomain(const QByteArray& domain, int timeoutMs)
{
    const QList<QByteArray> hosts = findMailExchangers(domain);
    for (const QByteArray& host : hosts) {
        if (Clock::now() >= m_deadline)
            return false;
        if (connectToHost(host, timeoutMs))
            return true;
    }
    return false;
}

bool Mailer::connectToRelay(const Relay& relay, int timeoutMs, QByteArray& error)
{
    if (!relay.user.isEmpty() && relay.security == Relay::Security::None) {
        error = QByteArrayLiteral("The login is sent only over an encrypted connection; choose STARTTLS or "
                                  "TLS for the mail server.");
        return false;
    }
    const std::vector<SocketAddress> addresses = m_resolver.resolveHost(relay.host, relay.port);
    if (!m_connection.connectToAny(addresses, timeoutMs)) {
        error = "Can't connect to the mail server " + relay.host + " on port " +
                QByteArray::number(relay.port) + '.';
        return false;
    }
    if (relay.security == Relay::Security::Tls && !m_connection.startTls(relay.host, error))
        return false;
    if (!m_connection.greetExtended(ownHostName())) {
        error = QByteArrayLiteral("The mail server did not greet properly.");
        return false;
    }
    if (relay.security == Relay::Security::StartTls &&
        !m_connection.upgradeToTls(relay.host, ownHostName(), error))
        return false;
    return relay.user.isEmpty() || m_connection.login(relay.user, relay.password, error);
}

bool Mailer::connectToHost(const QByteArray& host, int timeoutMs)
{
    const std::vector<SocketAddress> addresses = m_resolver.resolveHost(host, m_port);
    return m_connection.connectToAny(addresses, timeoutMs) && m_connection.greet(ownHostName());
}

Mailer::Outcome Mailer::deliver(const MimeMessage& message)
{
    const Outcome outcome = m_connection.sendMail(message.senderAddress(), {message.recipient()}, message);
    // If writing the message fails, sendMail() returns with the data unfinished; closing keeps the
    // connection from being used in that state.
    m_connection.close();
    return outcome;
}

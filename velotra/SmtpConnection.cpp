#include "SocketWait.h"
#include "TlsSession.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <velotra/MimeMessage.h>
#include <velotra/SmtpConnection.h>

namespace {

using Clock = SmtpConnection::Clock;

// The message data on its way to the connection in pieces of a useful size. The final dot goes
// out with the last piece, so a short message and its end leave in one write: a peer that drops
// the connection cannot have taken part of it and not the rest.
class DataStream : public MessageSink
{
public:
    explicit DataStream(SmtpConnection& connection) : m_connection(connection) {}

    bool write(const char* data, qsizetype size) override
    {
        if (m_pending.size() + size > pieceBytes && !flush())
            return false;
        if (size > pieceBytes)
            return m_connection.write(data, size);
        m_pending.append(data, size);
        return true;
    }

    bool flush()
    {
        const bool written = m_connection.write(m_pending.constData(), m_pending.size());
        m_pending.clear();
        return written;
    }

private:
    static constexpr qsizetype pieceBytes = 64 * 1024;

    SmtpConnection& m_connection;
    QByteArray m_pending;
};

// One reply line without its line end: three digits, then a blank, a hyphen (more lines follow)
// or nothing. Anything else, "2501" among them, is no reply line at all.
int replyLineCode(const QByteArray& line, bool* more)
{
    if (line.size() < 3 || (line.size() > 3 && line.at(3) != ' ' && line.at(3) != '-'))
        return -1;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = line.at(i);
        if (c < '0' || c > '9')
            return -1;
        code = code * 10 + (c - '0');
    }
    *more = line.size() > 3 && line.at(3) == '-';
    return code;
}

} // namespace

SmtpConnection::SmtpConnection(int replyTimeoutMs, Clock::time_point deadline)
    : m_replyTimeoutMs(replyTimeoutMs), m_deadline(deadline)
{}

SmtpConnection::~SmtpConnection()
{
    close();
}

bool SmtpConnection::greetExtended(const QByteArray& heloName)
{
    if (readReply(stepLimit(m_replyTimeoutMs)) == 220 && command("EHLO " + heloName + "\r\n") == 250) {
        // The first line greets; each further one names an extension.
        m_extensions = m_replyLines.mid(1);
        return true;
    }
    close();
    return false;
}

bool SmtpConnection::hasExtension(const QByteArray& keyword, QList<QByteArray>* parameters) const
{
    for (const QByteArray& line : m_extensions) {
        QList<QByteArray> words = line.simplified().split(' ');
        if (words.isEmpty() || words.first().compare(keyword, Qt::CaseInsensitive) != 0)
            continue;
        if (parameters)
            *parameters = words.mid(1);
        return true;
    }
    return false;
}

bool SmtpConnection::startTls(const QByteArray& host, QByteArray& error)
{
    auto tls = std::make_unique<TlsSession>();
    // Bytes the server sent before the handshake would be taken for encrypted ones; a server
    // that sends any is out of step (or someone in between injected them).
    if (!m_received.isEmpty() || !tls->handshake(m_socket, host, stepLimit(m_replyTimeoutMs), error)) {
        if (error.isEmpty() || !m_received.isEmpty())
            error = QByteArrayLiteral("The encrypted connection to the mail server failed.");
        close();
        return false;
    }
    m_tls = std::move(tls);
    return true;
}

bool SmtpConnection::upgradeToTls(const QByteArray& host, const QByteArray& heloName, QByteArray& error)
{
    if (!hasExtension(QByteArrayLiteral("STARTTLS"))) {
        error = QByteArrayLiteral("The mail server does not offer an encrypted connection (STARTTLS).");
        close();
        return false;
    }
    if (command(QByteArrayLiteral("STARTTLS\r\n")) != 220) {
        error = QByteArrayLiteral("The mail server refused to encrypt the connection.");
        close();
        return false;
    }
    if (!startTls(host, error))
        return false;
    m_extensions.clear();
    if (command("EHLO " + heloName + "\r\n") != 250) {
        error = QByteArrayLiteral("The mail server did not answer over the encrypted connection.");
        close();
        return false;
    }
    m_extensions = m_replyLines.mid(1);
    return true;
}

bool SmtpConnection::login(const QByteArray& user, const QByteArray& password, QByteArray& error)
{
    // A password never crosses the network in the clear.
    if (!isEncrypted()) {
        error = QByteArrayLiteral("The login is sent only over an encrypted connection.");
        return false;
    }
    QList<QByteArray> mechanisms;
    hasExtension(QByteArrayLiteral("AUTH"), &mechanisms);
    const auto offers = [&mechanisms](const char* name) {
        for (const QByteArray& mechanism : mechanisms)
            if (mechanism.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    int code = -1;
    if (offers("PLAIN")) {
        code = command("AUTH PLAIN " + QByteArray(QByteArray(1, '\0') + user + '\0' + password).toBase64() +
                       "\r\n");
    } else if (offers("LOGIN")) {
        code = command(QByteArrayLiteral("AUTH LOGIN\r\n"));
        if (code == 334)
            code = command(user.toBase64() + "\r\n");
        if (code == 334)
            code = command(password.toBase64() + "\r\n");
    } else {
        error = QByteArrayLiteral("The mail server offers no login this program can use (PLAIN or LOGIN).");
        close();
        return false;
    }
    if (code == 235)
        return true;
    error = code < 0 ? QByteArrayLiteral("The mail server did not answer the login.")
                     : QByteArrayLiteral("The mail server refused the login.");
    close();
    return false;
}

Clock::time_point SmtpConnection::stepLimit(int timeoutMs) const
{
    return std::min(Clock::now() + std::chrono::milliseconds(timeoutMs), m_deadline);
}

bool SmtpConnection::connectToAny(const std::vector<SocketAddress>& addresses, int connectTimeoutMs)
{
    close();
    for (const SocketAddress& address : addresses) {
        if (Clock::now() >= m_deadline)
            return false;
        const int s = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        const auto limit = stepLimit(connectTimeoutMs);
        bool connected =
            ::connect(s, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0;
        if (!connected && errno == EINPROGRESS && waitForSocket(s, POLLOUT, limit)) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if (connected) {
            m_socket = s;
            m_received.clear();
            return true;
        }
        ::close(s);
    }
    return false;
}

bool SmtpConnection::greet(const QByteArray& heloName)
{
    if (readReply(stepLimit(m_replyTimeoutMs)) == 220 && command("HELO " + heloName + "\r\n") == 250)
        return true;
    close();
    return false;
}

SmtpConnection::Outcome SmtpConnection::sendMail(const QByteArray& sender,
                                                 const QList<QByteArray>& recipients,
                                                 const MimeMessage& message)
{
    if (command("MAIL FROM:<" + sender + ">\r\n") != 250)
        return Outcome::Refused;
    for (const QByteArray& recipient : recipients) {
        const int code = command("RCPT TO:<" + recipient + ">\r\n");
        if (code != 250 && code != 251) {
            reset();
            return Outcome::Refused;
        }
    }
    if (command(QByteArrayLiteral("DATA\r\n")) != 354) {
        reset();
        return Outcome::Refused;
    }
    // The composed message ends its last line itself, so the dot line alone closes the data.
    static const QByteArray end = QByteArrayLiteral(".\r\n");
    DataStream data(*this);
    if (!message.writeTo(data) || !data.write(end.constData(), end.size()) || !data.flush())
        return Outcome::Refused;
    // Once the dot is out the server may be busy with the message for a long time (RFC 5321
    // allows minutes); giving up early would report a delivered message as failed, so the reply
    // is awaited for as long as the run may last.
    const int code = readReply(m_deadline);
    if (code == 250)
        return Outcome::Sent;
    return code < 0 ? Outcome::Unknown : Outcome::Refused;
}

void SmtpConnection::reset()
{
    if (command(QByteArrayLiteral("RSET\r\n")) != 250)
        close();
}

void SmtpConnection::close()
{
    if (m_socket < 0)
        return;
    if (m_tls)
        m_tls->shutdown();
    m_tls.reset();
    m_extensions.clear();
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_socket = -1;
}

int SmtpConnection::command(const QByteArray& line)
{
    return write(line.constData(), line.size()) ? readReply(stepLimit(m_replyTimeoutMs)) : -1;
}

bool SmtpConnection::write(const char* data, qsizetype size)
{
    if (m_socket < 0)
        return false;
    if (m_tls)
        return m_tls->write(data, size, stepLimit(m_replyTimeoutMs));
    while (size > 0) {
        const ssize_t n = ::send(m_socket, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A peer that takes nothing for a whole reply time has stalled.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            waitForSocket(m_socket, POLLOUT, stepLimit(m_replyTimeoutMs)))
            continue;
        return false;
    }
    return true;
}

qsizetype SmtpConnection::receive(char* buffer, qsizetype size, Clock::time_point limit)
{
    if (m_tls)
        return m_tls->read(buffer, size, limit);
    for (;;) {
        if (!waitForSocket(m_socket, POLLIN, limit))
            return -1;
        const ssize_t n = ::recv(m_socket, buffer, static_cast<size_t>(size), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return n;
    }
}

int SmtpConnection::readReply(Clock::time_point limit)
{
    // A reply longer than this is not an SMTP reply; reading stops rather than growing without end.
    constexpr qsizetype maxReplySize = 64 * 1024;
    if (m_socket < 0)
        return -1;
    qsizetype lineStart = 0;
    int code = -1;
    m_replyLines.clear();
    for (;;) {
        // A multi-line reply ("250-...") is read to its last line ("250 ..."), so that its
        // further lines are not taken for the replies to later commands. Every line carries the
        // same code; a reply that changes it midway says two things at once and is not trusted.
        const qsizetype end = m_received.indexOf('\n', lineStart);
        if (end >= 0) {
            QByteArray line = m_received.mid(lineStart, end - lineStart);
            if (line.endsWith('\r'))
                line.chop(1);
            bool more = false;
            const int lineCode = replyLineCode(line, &more);
            if (lineCode < 0 || (code >= 0 && lineCode != code))
                break;
            code = lineCode;
            m_replyLines.append(line.mid(4));
            lineStart = end + 1;
            if (!more) {
                m_received.remove(0, lineStart);
                return code;
            }
            continue;
        }
        if (m_received.size() > maxReplySize)
            break;
        char buffer[4096];
        const qsizetype n = receive(buffer, sizeof buffer, limit);
        if (n <= 0)
            break;
        m_received.append(buffer, n);
    }
    // Whatever followed is unusable now: the connection is out of step.
    close();
    return -1;
}

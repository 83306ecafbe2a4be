#include "SmtpConnection.h"

#include "MimeMessage.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Waits until the socket is ready for events or the limit passes.
bool waitFor(int socket, short events, Clock::time_point limit)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd fd{socket, events, 0};
        const int n = poll(&fd, 1, static_cast<int>(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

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
        if (!connected && errno == EINPROGRESS && waitFor(s, POLLOUT, limit)) {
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
            waitFor(m_socket, POLLOUT, stepLimit(m_replyTimeoutMs)))
            continue;
        return false;
    }
    return true;
}

int SmtpConnection::readReply(Clock::time_point limit)
{
    // A reply longer than this is not an SMTP reply; reading stops rather than growing without end.
    constexpr qsizetype maxReplySize = 64 * 1024;
    if (m_socket < 0)
        return -1;
    qsizetype lineStart = 0;
    int code = -1;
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
            lineStart = end + 1;
            if (!more) {
                m_received.remove(0, lineStart);
                return code;
            }
            continue;
        }
        if (m_received.size() > maxReplySize || !waitFor(m_socket, POLLIN, limit))
            break;
        char buffer[4096];
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        m_received.append(buffer, n);
    }
    // Whatever followed is unusable now: the connection is out of step.
    close();
    return -1;
}

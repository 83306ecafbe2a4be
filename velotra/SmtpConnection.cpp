#include "SmtpConnection.h"

#include "MimeMessage.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A reply longer than this is not an SMTP reply; reading stops rather than growing without end.
constexpr qsizetype MaxReplySize = 64 * 1024;

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for events or the deadline passes.
bool waitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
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

int replyCode(const QByteArray& line)
{
    if (line.size() < 3)
        return -1;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        const char c = line.at(i);
        if (c < '0' || c > '9')
            return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}

} // namespace

SmtpConnection::SmtpConnection(int replyTimeoutMs) : m_replyTimeoutMs(replyTimeoutMs) {}

SmtpConnection::~SmtpConnection()
{
    close();
}

bool SmtpConnection::connectToAny(const std::vector<SocketAddress>& addresses, int connectTimeoutMs)
{
    close();
    for (const SocketAddress& address : addresses) {
        const int s = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        const auto deadline = Clock::now() + std::chrono::milliseconds(connectTimeoutMs);
        bool connected =
            ::connect(s, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0;
        if (!connected && errno == EINPROGRESS && waitFor(s, POLLOUT, deadline)) {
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
    if (readReply() == 220 && command("HELO " + heloName + "\r\n") == 250)
        return true;
    close();
    return false;
}

bool SmtpConnection::sendMail(const QByteArray& sender, const QList<QByteArray>& recipients,
                              const MimeMessage& message)
{
    if (command("MAIL FROM:<" + sender + ">\r\n") != 250)
        return false;
    for (const QByteArray& recipient : recipients) {
        const int code = command("RCPT TO:<" + recipient + ">\r\n");
        if (code != 250 && code != 251) {
            reset();
            return false;
        }
    }
    if (command(QByteArrayLiteral("DATA\r\n")) != 354) {
        reset();
        return false;
    }
    // The composed message ends its last line itself, so the dot line alone closes the data.
    if (!message.writeTo(*this))
        return false;
    return command(QByteArrayLiteral(".\r\n")) == 250;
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
    return write(line.constData(), line.size()) ? readReply() : -1;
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
            waitFor(m_socket, POLLOUT, Clock::now() + std::chrono::milliseconds(m_replyTimeoutMs)))
            continue;
        return false;
    }
    return true;
}

int SmtpConnection::readReply()
{
    if (m_socket < 0)
        return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_replyTimeoutMs);
    qsizetype lineStart = 0;
    int code = -1;
    bool firstLine = true;
    for (;;) {
        // A multi-line reply ("250-...") is read to its last line ("250 ..."), so that its
        // further lines are not taken for the replies to later commands.
        const qsizetype end = m_received.indexOf('\n', lineStart);
        if (end >= 0) {
            const QByteArray line = m_received.mid(lineStart, end - lineStart);
            if (firstLine)
                code = replyCode(line);
            firstLine = false;
            lineStart = end + 1;
            if (line.size() < 4 || line.at(3) != '-') {
                m_received.remove(0, lineStart);
                return code;
            }
            continue;
        }
        if (m_received.size() > MaxReplySize || !waitFor(m_socket, POLLIN, deadline))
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

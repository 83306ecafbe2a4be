#pragma once

#include "MessageSink.h"
#include "SocketAddress.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <vector>

class MimeMessage;

// One SMTP client connection (RFC 5321) without relay, authentication or encryption. Every
// wait, for the connect, a reply or room to write, is bounded by its own limit and by the
// deadline of the whole run.
class SmtpConnection : public MessageSink
{
public:
    using Clock = std::chrono::steady_clock;

    // How a transaction ended. Unknown: the message went out whole but its reply did not come,
    // so the server may have taken it.
    enum class Outcome
    {
        Sent,
        Refused,
        Unknown
    };

    SmtpConnection(int replyTimeoutMs, Clock::time_point deadline);
    ~SmtpConnection() override;
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    // Connects to the first address that accepts within connectTimeoutMs; gives up at once when
    // no socket can be made at all.
    bool connectToAny(const std::vector<SocketAddress>& addresses, int connectTimeoutMs);
    // Greeting 220, then "HELO heloName" answered by 250.
    bool greet(const QByteArray& heloName);
    // MAIL, RCPT for each recipient, DATA, the message and the final dot.
    Outcome sendMail(const QByteArray& sender, const QList<QByteArray>& recipients,
                     const MimeMessage& message);
    // Shuts the connection down and closes it; no QUIT is sent.
    void close();
    bool isOpen() const { return m_socket >= 0; }

    // The reply code, or -1 when no complete, well-formed reply came before the limit.
    int readReply(Clock::time_point limit);
    bool write(const char* data, qsizetype size) override;

private:
    // The end of one step's wait: its own limit, or the run's deadline when that comes first.
    Clock::time_point stepLimit(int timeoutMs) const;
    int command(const QByteArray& line);
    void reset();

    int m_socket = -1;
    int m_replyTimeoutMs;
    Clock::time_point m_deadline;
    QByteArray m_received;
};

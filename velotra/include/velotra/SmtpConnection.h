#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <memory>
#include <vector>
#include <velotra/MessageSink.h>
#include <velotra/SocketAddress.h>

class MimeMessage;
class TlsSession;

// One SMTP client connection (RFC 5321): plain to an exchanger, or to the user's submission
// relay with TLS (RFC 3207 or from the start) and a login (RFC 4954). Every wait, for the
// connect, a reply or room to write, is bounded by its own limit and by the deadline of the
// whole run.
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
    // Greeting 220, then "EHLO heloName" answered by 250; the reply's extensions are kept.
    bool greetExtended(const QByteArray& heloName);
    // TLS on the open connection, the certificate checked for host; error says why it failed.
    bool startTls(const QByteArray& host, QByteArray& error);
    // STARTTLS, the handshake and EHLO again, as the server must forget what it was told before.
    bool upgradeToTls(const QByteArray& host, const QByteArray& heloName, QByteArray& error);
    // AUTH PLAIN, or LOGIN when only that is offered; only over TLS. error says why it failed.
    bool login(const QByteArray& user, const QByteArray& password, QByteArray& error);
    bool isEncrypted() const { return m_tls != nullptr; }
    // An extension named by the last EHLO reply ("STARTTLS", "AUTH"), with its parameters.
    bool hasExtension(const QByteArray& keyword, QList<QByteArray>* parameters = nullptr) const;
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
    // Bytes read into buffer, 0 at the end of the stream, -1 on an error or when the limit passed.
    qsizetype receive(char* buffer, qsizetype size, Clock::time_point limit);

    int m_socket = -1;
    std::unique_ptr<TlsSession> m_tls;
    // The text of each line of the last reply, its code and separator cut off.
    QList<QByteArray> m_replyLines;
    QList<QByteArray> m_extensions;
    int m_replyTimeoutMs;
    Clock::time_point m_deadline;
    QByteArray m_received;
};

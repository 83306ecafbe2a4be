#pragma once

#include "MessageSink.h"
#include "SocketAddress.h"

#include <QByteArray>
#include <QList>
#include <vector>

class MimeMessage;

// One SMTP client connection (RFC 5321) without relay, authentication or encryption. Every
// wait, for the connect, a reply or room to write, is bounded.
class SmtpConnection : public MessageSink
{
public:
    explicit SmtpConnection(int replyTimeoutMs);
    ~SmtpConnection() override;
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    // Connects to the first address that accepts within connectTimeoutMs; gives up at once when
    // no socket can be made at all.
    bool connectToAny(const std::vector<SocketAddress>& addresses, int connectTimeoutMs);
    // Greeting 220, then "HELO heloName" answered by 250.
    bool greet(const QByteArray& heloName);
    // MAIL, RCPT for each recipient, DATA, the message and the final dot.
    bool sendMail(const QByteArray& sender, const QList<QByteArray>& recipients, const MimeMessage& message);
    // Shuts the connection down and closes it; no QUIT is sent.
    void close();
    bool isOpen() const { return m_socket >= 0; }

    // The reply code, or -1 when no complete reply came in time or it does not start with a code.
    int readReply();
    bool write(const char* data, qsizetype size) override;

private:
    int command(const QByteArray& line);
    void reset();

    int m_socket = -1;
    int m_replyTimeoutMs;
    QByteArray m_received;
};

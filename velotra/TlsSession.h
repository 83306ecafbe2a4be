#pragma once

#include <QByteArray>

#include <chrono>

struct ssl_st;
struct ssl_ctx_st;

// TLS over a connected non-blocking socket, the server's certificate checked against the
// system's trusted authorities (OpenSSL's default paths, which SSL_CERT_FILE and SSL_CERT_DIR
// override) and against the host name the connection was made for.
class TlsSession
{
public:
    using Clock = std::chrono::steady_clock;

    TlsSession();
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    // The handshake; on failure error says why in the user's words.
    bool handshake(int socket, const QByteArray& host, Clock::time_point limit, QByteArray& error);
    // What SSL_write and SSL_read do, waiting on the socket for as long as the limit allows.
    bool write(const char* data, qsizetype size, Clock::time_point limit);
    // Bytes read, 0 at the end of the stream, -1 on an error or when the limit passed.
    qsizetype read(char* buffer, qsizetype size, Clock::time_point limit);
    void shutdown();

private:
    // Waits for what the last call asked for; false when it failed outright or the limit passed.
    bool waitAfter(int result, Clock::time_point limit);

    ssl_ctx_st* m_context = nullptr;
    ssl_st* m_ssl = nullptr;
    int m_socket = -1;
};

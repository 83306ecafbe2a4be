/*
 * Runs the client side of TLS over a connected, non-blocking socket that stays the caller's to
 * close. The handshake has to succeed before anything is written or read. Each of these operations
 * repeats its OpenSSL call until it is done or fails, and waitAfter turns a demand for input or
 * output into a bounded wait on the socket.
 */
#include "TlsSession.h"

#include "SocketWait.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

bool isAddressLiteral(const QByteArray& host)
{
    ASN1_OCTET_STRING* address = a2i_IPADDRESS(host.constData());
    ASN1_OCTET_STRING_free(address);
    return address != nullptr;
}

} // namespace

TlsSession::TlsSession() = default;

TlsSession::~TlsSession()
{
    SSL_free(m_ssl);
    SSL_CTX_free(m_context);
}

// Must directly follow the call that gave the result: SSL_get_error also consults the thread's
// error queue, which callers therefore empty before each attempt. OpenSSL picks the direction, as
// even a read may have to write.
bool TlsSession::waitAfter(int result, Clock::time_point limit)
{
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ:
        return waitForSocket(m_socket, POLLIN, limit);
    case SSL_ERROR_WANT_WRITE:
        return waitForSocket(m_socket, POLLOUT, limit);
    default:
        return false;
    }
}

bool TlsSession::handshake(int socket, const QByteArray& host, Clock::time_point limit, QByteArray& error)
{
    error = QByteArrayLiteral("The encrypted connection to the mail server failed.");
    m_socket = socket;
    m_context = SSL_CTX_new(TLS_client_method());
    if (!m_context || !SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION) ||
        !SSL_CTX_set_default_verify_paths(m_context))
        return false;
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    m_ssl = SSL_new(m_context);
    if (!m_ssl || !SSL_set_fd(m_ssl, socket))
        return false;
    // The certificate must name the host the user configured, as a name or as an address.
    X509_VERIFY_PARAM* parameters = SSL_get0_param(m_ssl);
    // Server name indication does not permit addresses, so an address is only checked against the
    // certificate, while a name is both sent and checked.
    if (isAddressLiteral(host)) {
        if (!X509_VERIFY_PARAM_set1_ip_asc(parameters, host.constData()))
            return false;
    } else {
        if (!SSL_set_tlsext_host_name(m_ssl, host.constData()) || !SSL_set1_host(m_ssl, host.constData()))
            return false;
    }
    for (;;) {
        ERR_clear_error();
        const int result = SSL_connect(m_ssl);
        if (result == 1)
            return true;
        // The result stays X509_V_OK until a check fails, so a handshake that merely needs more
        // data goes on to the wait.
        const long verification = SSL_get_verify_result(m_ssl);
        if (verification != X509_V_OK) {
            error = QByteArrayLiteral("The mail server's certificate is not trusted: ");
            error.append(X509_verify_cert_error_string(verification)).append('.');
            return false;
        }
        if (!waitAfter(result, limit))
            return false;
    }
}

bool TlsSession::write(const char* data, qsizetype size, Clock::time_point limit)
{
    while (size > 0) {
        size_t written = 0;
        ERR_clear_error();
        const int result = SSL_write_ex(m_ssl, data, static_cast<size_t>(size), &written);
        if (result == 1) {
            data += written;
            size -= static_cast<qsizetype>(written);
            continue;
        }
        // data and size are unchanged here, as OpenSSL requires the same write to be repeated.
        if (!waitAfter(result, limit))
            return false;
    }
    return true;
}

qsizetype TlsSession::read(char* buffer, qsizetype size, Clock::time_point limit)
{
    // Reading comes before waiting because OpenSSL may already hold decrypted bytes that poll
    // cannot see.
    for (;;) {
        size_t got = 0;
        ERR_clear_error();
        const int result = SSL_read_ex(m_ssl, buffer, static_cast<size_t>(size), &got);
        if (result == 1)
            return static_cast<qsizetype>(got);
        if (SSL_get_error(m_ssl, result) == SSL_ERROR_ZERO_RETURN)
            return 0;
        if (!waitAfter(result, limit))
            return -1;
    }
}

void TlsSession::shutdown()
{
    // A close notify, without waiting for the server's: the connection is closed right after.
    if (m_ssl)
        SSL_shutdown(m_ssl);
}

#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <vector>
#include <velotra/SocketAddress.h>

struct ares_channeldata;

// Name lookups through c-ares, which keeps the records in the order of the DNS answer.
class DnsResolver
{
public:
    // Uses the system's resolver configuration.
    DnsResolver();
    ~DnsResolver();
    DnsResolver(const DnsResolver&) = delete;
    DnsResolver& operator=(const DnsResolver&) = delete;

    bool isValid() const { return m_channel != nullptr; }
    // Replaces the configured name servers, "127.0.0.1:5353" or "[::1]:5353".
    bool setNameServer(const QByteArray& server);
    // Lookups still unanswered at this point are given up, as if they had failed.
    void setDeadline(std::chrono::steady_clock::time_point deadline);

    // The exchange hosts of the domain's MX records in answer order; empty when the query fails.
    QList<QByteArray> findMailExchangers(const QByteArray& domain);
    // The host's addresses for a stream connection to port, of any address family.
    std::vector<SocketAddress> resolveHost(const QByteArray& host, quint16 port);

private:
    void waitForAnswers();

    ares_channeldata* m_channel = nullptr;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
};

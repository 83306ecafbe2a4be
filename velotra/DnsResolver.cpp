#include <algorithm>
#include <ares.h>
#include <arpa/nameser.h>
#include <cstring>
#include <poll.h>
#include <velotra/DnsResolver.h>

namespace {

void mxAnswered(void* arg, int status, int /*timeouts*/, unsigned char* answer, int length)
{
    auto* hosts = static_cast<QList<QByteArray>*>(arg);
    if (status != ARES_SUCCESS)
        return;
    ares_mx_reply* replies = nullptr;
    if (ares_parse_mx_reply(answer, length, &replies) != ARES_SUCCESS)
        return;
    // The preference values are not consulted: the hosts stay in the order of the answer.
    for (const ares_mx_reply* reply = replies; reply; reply = reply->next)
        hosts->append(QByteArray(reply->host));
    // Frees the whole chain, which is possible here because the host names were copied into the
    // list.
    ares_free_data(replies);
}

void addressesAnswered(void* arg, int status, int /*timeouts*/, ares_addrinfo* result)
{
    auto* addresses = static_cast<std::vector<SocketAddress>*>(arg);
    if (status != ARES_SUCCESS || !result)
        return;
    for (const ares_addrinfo_node* node = result->nodes; node; node = node->ai_next) {
        // A longer address would overrun the storage that memcpy fills below.
        if (node->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        SocketAddress address;
        std::memcpy(&address.storage, node->ai_addr, node->ai_addrlen);
        address.length = node->ai_addrlen;
        addresses->push_back(address);
    }
    // The callback owns the result and has to free it, after the last node is copied.
    ares_freeaddrinfo(result);
}

} // namespace

DnsResolver::DnsResolver()
{
    // On failure here or below m_channel stays null, which makes isValid false and lets the
    // lookups return empty lists.
    if (ares_library_init(ARES_LIB_INIT_ALL) != ARES_SUCCESS)
        return;
    // A dead name server costs at most about six seconds (two tries, the second with twice the wait).
    constexpr int queryTimeoutMs = 2000;
    constexpr int queryTries = 2;
    ares_options options{};
    options.timeout = queryTimeoutMs;
    options.tries = queryTries;
    ares_channel channel = nullptr;
    // Only the fields named in the mask are taken from options; c-ares reads the rest, such as the
    // name servers, from the system configuration.
    if (ares_init_options(&channel, &options, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES) == ARES_SUCCESS)
        m_channel = channel;
}

DnsResolver::~DnsResolver()
{
    if (m_channel)
        ares_destroy(m_channel);
    ares_library_cleanup();
}

void DnsResolver::setDeadline(std::chrono::steady_clock::time_point deadline)
{
    m_deadline = deadline;
}

bool DnsResolver::setNameServer(const QByteArray& server)
{
    return m_channel && ares_set_servers_ports_csv(m_channel, server.constData()) == ARES_SUCCESS;
}

QList<QByteArray> DnsResolver::findMailExchangers(const QByteArray& domain)
{
    QList<QByteArray> hosts;
    if (!m_channel || domain.isEmpty())
        return hosts;
    // The callback writes to hosts through this pointer, possibly before ares_query even returns,
    // so hosts must not go out of scope until waitForAnswers is done.
    ares_query(m_channel, domain.constData(), ns_c_in, ns_t_mx, mxAnswered, &hosts);
    waitForAnswers();
    return hosts;
}

std::vector<SocketAddress> DnsResolver::resolveHost(const QByteArray& host, quint16 port)
{
    std::vector<SocketAddress> addresses;
    if (!m_channel || host.isEmpty())
        return addresses;
    ares_addrinfo_hints hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The service is passed as digits, so no service name has to be looked up.
    hints.ai_flags = ARES_AI_NUMERICSERV;
    const QByteArray service = QByteArray::number(port);
    ares_getaddrinfo(m_channel, host.constData(), service.constData(), &hints, addressesAnswered, &addresses);
    waitForAnswers();
    return addresses;
}

void DnsResolver::waitForAnswers()
{
    for (;;) {
        ares_socket_t sockets[ARES_GETSOCK_MAXNUM];
        // Asked anew in each round, since processing can open and close sockets. The mask holds a
        // read bit and a write bit for each slot.
        const int mask = ares_getsock(m_channel, sockets, ARES_GETSOCK_MAXNUM);
        pollfd fds[ARES_GETSOCK_MAXNUM];
        nfds_t count = 0;
        for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
            short events = 0;
            if (ARES_GETSOCK_READABLE(mask, i))
                events |= POLLIN;
            if (ARES_GETSOCK_WRITABLE(mask, i))
                events |= POLLOUT;
            if (events)
                fds[count++] = pollfd{sockets[i], events, 0};
        }
        if (count == 0)
            return; // nothing in flight: every callback has run
        // The cast drops fractions, so with 0.4 ms left this is 0 and the lookup is given up.
        const long long untilDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(
                                            m_deadline - std::chrono::steady_clock::now())
                                            .count();
        if (untilDeadline <= 0) {
            // Runs every pending callback with ARES_ECANCELLED: the lookup yields nothing.
            ares_cancel(m_channel);
            return;
        }
        timeval wait{};
        const timeval* limit = ares_timeout(m_channel, nullptr, &wait);
        // With a c-ares timeout of 1 s and 500000 µs this is 1500; if the deadline is 800 ms away,
        // poll waits 800 and the next round cancels.
        const long long aresMs = limit ? limit->tv_sec * 1000LL + limit->tv_usec / 1000 : untilDeadline;
        // Without a deadline the distance to it does not fit poll's int; a minute at a time does.
        const int waitMs = static_cast<int>(std::min({aresMs, untilDeadline, 60000LL}));
        // On a timeout or a poll error no socket is usable, but c-ares still has to run to resend
        // or fail its overdue queries.
        if (poll(fds, count, waitMs) <= 0) {
            ares_process_fd(m_channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
            continue;
        }
        for (nfds_t i = 0; i < count; ++i) {
            // Errors and hang-ups are passed on as readable so that c-ares meets them when it
            // reads; otherwise poll would report them again at once.
            const bool readable = fds[i].revents & (POLLIN | POLLERR | POLLHUP);
            const bool writable = fds[i].revents & POLLOUT;
            ares_process_fd(m_channel, readable ? fds[i].fd : ARES_SOCKET_BAD,
                            writable ? fds[i].fd : ARES_SOCKET_BAD);
        }
    }
}

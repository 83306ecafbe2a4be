#pragma once

#include <cerrno>
#include <chrono>
#include <poll.h>

// Waits until the socket is ready for events or the limit passes; false when it failed outright
// or the limit passed. The plain connection and the TLS session over it wait alike.
inline bool waitForSocket(int socket, short events, std::chrono::steady_clock::time_point limit)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now())
                .count();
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

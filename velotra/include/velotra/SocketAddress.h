#pragma once

#include <sys/socket.h>

// One resolved address of an exchanger, ready for connect().
struct SocketAddress
{
    sockaddr_storage storage{};
    socklen_t length = 0;
};

/*
 * Binds one IPv4 socket to the loopback address and hands out its clients one at a time. The
 * constructor either completes its steps and leaves an open descriptor in fd_, or logs the reason
 * and leaves -1 there. Accept and the destructor test that one value, so a failed listener needs
 * no further state.
 */
#include "driver/TcpListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

namespace bf {

TcpListener::TcpListener(int port) {
    if (port < 0 || port > 65535) {
        spdlog::error("driver: port {} is out of range (0..65535)", port);
        return;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        spdlog::error("driver: cannot create a socket: {}", std::strerror(errno));
        return;
    }
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The operands run in order and stop at the first failure. getsockname comes last because it
    // reads back what bind settled: for port 0, addr then holds the number the system picked.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Logged before close, which may overwrite errno.
        spdlog::error("driver: cannot listen on 127.0.0.1:{}: {}", port, std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
}

TcpListener::~TcpListener() {
    if (fd_ >= 0)
        ::close(fd_);
}

int TcpListener::Accept() {
    if (fd_ < 0)
        return -1;
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, kIdleMs) <= 0)
        return -1;
    int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) {
        // Answers are small and a script waits for each one: send them at once.
        int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        return client;
    }
    // An interrupted call or a client that gave up in the queue leaves the listener usable; other
    // errors close it, so listening() turns false.
    if (errno != EINTR && errno != ECONNABORTED) {
        spdlog::error("driver: accepting a client failed: {}; no more clients", std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
    }
    return -1;
}

} // namespace bf

// What a UDP datagram costs a server thread on loopback, one system call each against
// batches: the server side sends a flush (one datagram to each of `--peers` sockets)
// every millisecond, with sendmsg per datagram or one sendmmsg per flush, while the
// peers' threads sleep in epoll and read what arrives, as clients do; then the peers send
// to the server at the same rate and it reads with recvmsg or recvmmsg. Prints the server
// thread's CPU per datagram and the kernel's part of it, beside the load average, since
// other work on the machine moves the figures.
//
//   net_datagram_cost [--peers 100] [--bytes 120] [--seconds 3]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

namespace {

struct Cpu {
    double total = 0, kernel = 0;
    static Cpu Now() {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        auto s = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
        return {s(u.ru_utime) + s(u.ru_stime), s(u.ru_stime)};
    }
};

int BoundSocket(sockaddr_in& address) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    int buffer = 4 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    return fd;
}

// Reads and discards everything that reaches `fds`, sleeping in epoll between arrivals.
void Drain(const std::vector<int>& fds, const std::atomic<bool>& running) {
    int ep = epoll_create1(0);
    for (int fd : fds) {
        epoll_event e{EPOLLIN, {.fd = fd}};
        epoll_ctl(ep, EPOLL_CTL_ADD, fd, &e);
    }
    char buffer[2048];
    epoll_event ready[64];
    while (running) {
        int n = epoll_wait(ep, ready, 64, 20);
        for (int i = 0; i < n; ++i)
            while (recv(ready[i].data.fd, buffer, sizeof buffer, 0) > 0) {
            }
    }
    close(ep);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line;
}

void Report(const char* what, Cpu before, Cpu after, size_t datagrams) {
    double total = after.total - before.total, kernel = after.kernel - before.kernel;
    std::printf("%-34s %8zu datagrams  %6.2f us each (kernel %5.2f us)  load %s\n", what, datagrams,
                1e6 * total / static_cast<double>(datagrams), 1e6 * kernel / static_cast<double>(datagrams),
                LoadAverage().c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int peers = 100, bytes = 120, threads = 8;
    double seconds = 3;
    CLI::App app{"the server thread's CPU per UDP datagram on loopback, per call and batched"};
    app.add_option("--peers", peers, "receiving sockets (clients)")->capture_default_str()->check(CLI::Range(1, 1024));
    app.add_option("--bytes", bytes, "datagram size")->capture_default_str()->check(CLI::Range(16, 1400));
    app.add_option("--threads", threads, "client threads")->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--seconds", seconds, "per measurement")->capture_default_str()->check(CLI::Range(0.2, 60.0));
    CLI11_PARSE(app, argc, argv);

    sockaddr_in serverAddress;
    int server = BoundSocket(serverAddress);
    std::vector<sockaddr_in> addresses(static_cast<size_t>(peers));
    std::vector<int> clients;
    for (sockaddr_in& a : addresses)
        clients.push_back(BoundSocket(a));
    std::vector<uint8_t> payload(static_cast<size_t>(bytes), 0x5A);
    const auto flushEvery = std::chrono::milliseconds(1);

    // Server to clients: a flush a millisecond, one datagram to every client.
    for (bool batched : {false, true}) {
        std::atomic<bool> running{true};
        std::vector<std::thread> drains;
        for (int t = 0; t < threads; ++t) {
            std::vector<int> mine;
            for (size_t i = static_cast<size_t>(t); i < clients.size(); i += static_cast<size_t>(threads))
                mine.push_back(clients[i]);
            drains.emplace_back(Drain, mine, std::cref(running));
        }
        std::vector<mmsghdr> flush(addresses.size());
        iovec piece{payload.data(), payload.size()};
        for (size_t i = 0; i < addresses.size(); ++i)
            flush[i].msg_hdr = {&addresses[i], sizeof(sockaddr_in), &piece, 1, nullptr, 0, 0};
        size_t sent = 0;
        Cpu before = Cpu::Now();
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (auto next = std::chrono::steady_clock::now(); next < end; next += flushEvery) {
            std::this_thread::sleep_until(next);
            if (batched) {
                int n = sendmmsg(server, flush.data(), static_cast<unsigned>(flush.size()), 0);
                sent += n > 0 ? static_cast<size_t>(n) : 0;
            } else {
                for (mmsghdr& m : flush)
                    sent += sendmsg(server, &m.msg_hdr, 0) > 0 ? 1 : 0;
            }
        }
        Report(batched ? "send, one sendmmsg per flush" : "send, one sendmsg per datagram", before, Cpu::Now(), sent);
        running = false;
        for (std::thread& t : drains)
            t.join();
    }

    // Clients to server: every client sends one datagram a millisecond; the server sleeps
    // in epoll and reads them all.
    for (bool batched : {false, true}) {
        std::atomic<bool> running{true};
        std::thread senders([&] {
            for (auto next = std::chrono::steady_clock::now(); running; next += flushEvery) {
                std::this_thread::sleep_until(next);
                for (int fd : clients)
                    sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&serverAddress),
                           sizeof serverAddress);
            }
        });
        int ep = epoll_create1(0);
        epoll_event e{EPOLLIN, {.fd = server}};
        epoll_ctl(ep, EPOLL_CTL_ADD, server, &e);
        constexpr size_t kRing = 64;
        std::vector<uint8_t> ring(kRing * 2048);
        std::vector<iovec> pieces(kRing);
        std::vector<mmsghdr> headers(kRing);
        std::vector<sockaddr_in> from(kRing);
        size_t received = 0;
        Cpu before = Cpu::Now();
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            epoll_event ready;
            if (epoll_wait(ep, &ready, 1, 20) <= 0)
                continue;
            for (;;) {
                int n;
                if (batched) {
                    for (size_t i = 0; i < kRing; ++i) {
                        pieces[i] = {ring.data() + i * 2048, 2048};
                        headers[i].msg_hdr = {&from[i], sizeof(sockaddr_in), &pieces[i], 1, nullptr, 0, 0};
                    }
                    n = recvmmsg(server, headers.data(), kRing, MSG_DONTWAIT, nullptr);
                } else {
                    sockaddr_in sender;
                    pieces[0] = {ring.data(), 2048};
                    msghdr h{&sender, sizeof sender, &pieces[0], 1, nullptr, 0, 0};
                    n = recvmsg(server, &h, MSG_DONTWAIT) > 0 ? 1 : -1;
                }
                if (n <= 0)
                    break;
                received += static_cast<size_t>(n);
            }
        }
        Report(batched ? "receive, recvmmsg of up to 64" : "receive, one recvmsg per datagram", before, Cpu::Now(),
               received);
        running = false;
        senders.join();
        close(ep);
    }
    return 0;
}

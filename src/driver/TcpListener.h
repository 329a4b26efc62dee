#pragma once
// A TCP listening socket on 127.0.0.1 only: the driver lets local scripts play the game,
// never the network.
namespace bf {

class TcpListener {
public:
    // Port 0 picks a free one; port() says which. Failure is logged and leaves
    // listening() false.
    explicit TcpListener(int port);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    bool listening() const { return fd_ >= 0; }
    int port() const { return port_; }
    // How long Accept waits before it gives the caller a chance to stop.
    static constexpr int kIdleMs = 200;

    // The next client's socket, which the caller closes. -1 when none came within
    // kIdleMs or a signal interrupted the wait (call again), or when accepting failed
    // for good (listening() is then false).
    int Accept();

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace bf

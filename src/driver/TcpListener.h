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
    // Blocks for the next client; its socket (the caller closes it), or -1.
    int Accept();

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace bf

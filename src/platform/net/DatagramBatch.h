#pragma once
// Batched datagrams for a busy host's socket. ENet sends and reads one UDP datagram per
// system call, and for a server relaying to a thousand clients those calls, not the relay,
// are most of its CPU. While a batch is active on a thread (a Scope, which NetHost opens
// around its own Service and Flush), the datagrams ENet sends on the batch's socket are
// copied into a queue that leaves with one sendmmsg, and ENet's reads are served one
// datagram at a time from a ring that one recvmmsg fills.
//
// ENet has no hook for its socket layer, but libenet reaches enet_socket_send, _receive
// and _wait through its PLT, so DatagramBatch.cpp defines them for the whole process; a
// socket with no batch active on the calling thread goes to libenet's own. Supported()
// says whether libenet's calls really arrive here (a build that binds them locally, or
// links ENet statically, would bypass them); NetHost batches only then.
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <enet/enet.h>

namespace bf {

class DatagramBatch {
public:
    struct Stats {
        uint64_t sendCalls = 0;       // sendmmsg calls
        uint64_t datagramsSent = 0;
        uint64_t sendFailures = 0;    // datagrams the kernel refused (full buffer): lost, as UDP may
        uint64_t receiveCalls = 0;    // recvmmsg calls that returned datagrams
        uint64_t datagramsReceived = 0;
        uint64_t truncated = 0;       // datagrams over ENet's largest, dropped unread
        double waitSeconds = 0;       // spent waiting for datagrams: the host's idle time
    };

    explicit DatagramBatch(int socket);
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    // Whether libenet's socket calls reach the definitions here (checked once).
    static bool Supported();

    // Makes `batch` the calling thread's active one until the scope ends, when what it
    // queued is sent. Scopes nest; null opens none.
    class Scope {
    public:
        explicit Scope(DatagramBatch* batch);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DatagramBatch* previous_;
        DatagramBatch* batch_;
    };

    // The batch active on this thread for `socket`, or null.
    static DatagramBatch* ActiveFor(int socket);

    // ENet's socket calls for the batch's socket, with their return conventions.
    int Send(const ENetAddress* address, const ENetBuffer* buffers, size_t bufferCount);
    int Receive(ENetAddress* address, ENetBuffer* buffers, size_t bufferCount);
    int Wait(enet_uint32* condition, enet_uint32 timeoutMs);
    // Sends what is queued: one sendmmsg for the lot (more only past a kernel refusal).
    void SendQueued();
    bool HasReceived() const { return nextReceived_ < received_; }

    int socket() const { return socket_; }
    const Stats& stats() const { return stats_; }

    // A flush's worth of datagrams to distinct peers, each at most ENet's default MTU in
    // practice; the byte slab bounds the queue whatever their size.
    static constexpr size_t kQueueDatagrams = 256;
    static constexpr size_t kQueueBytes = 256 * 1024;
    static constexpr size_t kRingDatagrams = 64;
    static constexpr size_t kMaxDatagram = 4096; // ENet's largest MTU

private:
    // Reads what the socket holds into the ring; false when nothing was there.
    bool Refill();

    // The headers of N datagrams for sendmmsg/recvmmsg, each with one piece of `bytes`
    // and its peer's address; allocated once.
    template <size_t N>
    struct Slots {
        explicit Slots(size_t byteCount) : bytes(byteCount) {
            for (size_t i = 0; i < N; ++i) {
                headers[i].msg_hdr.msg_name = &addresses[i];
                headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
                headers[i].msg_hdr.msg_iov = &pieces[i];
                headers[i].msg_hdr.msg_iovlen = 1;
            }
        }
        std::array<mmsghdr, N> headers{};
        std::array<iovec, N> pieces{};
        std::array<sockaddr_in, N> addresses{};
        std::vector<uint8_t> bytes;
    };

    int socket_;
    Stats stats_;
    Slots<kQueueDatagrams> outgoing_{kQueueBytes}; // packed one after the other in `bytes`
    size_t queued_ = 0;
    size_t queuedBytes_ = 0;
    Slots<kRingDatagrams> incoming_{kRingDatagrams * kMaxDatagram}; // kMaxDatagram each
    size_t received_ = 0;
    size_t nextReceived_ = 0;
};

} // namespace bf

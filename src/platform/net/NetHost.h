#pragma once
// The transport: one ENet host, i.e. one UDP socket and the peers connected through it.
// The room client uses one with a single peer; the server one with a peer per client.
// Nothing here knows the room protocol: it moves whole packets on two channels.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/net/WireMessages.h"

struct _ENetHost;
struct _ENetPeer;

namespace bf {

class DatagramBatch;
using NetPeer = _ENetPeer;

struct NetEvent {
    enum class Type { Connect, Disconnect, Receive };
    Type type = Type::Receive;
    NetPeer* peer = nullptr;
    wire::Channel channel = wire::Channel::Reliable;
    std::span<const uint8_t> data;  // Receive only; valid during the handler
    uint32_t code = 0;              // Connect: the data passed to Connect; Disconnect: the
                                    // other side's code, 0 on a timeout
};

// Bytes of the packets sent to one peer that ENet still holds (queued, or sent reliably
// and not yet acknowledged), and the same summed over the peers that share `total`.
// Updated by ENet as it releases them, on the thread that services the host; it must
// outlive the host.
struct QueuedBytes {
    size_t bytes = 0;
    size_t* total = nullptr;
};

class NetHost {
public:
    ~NetHost();
    NetHost(const NetHost&) = delete;
    NetHost& operator=(const NetHost&) = delete;

    // A host accepting up to `maxPeers` connections on `bindAddress`:`port` (port 0
    // picks a free one; read it back with port()). Null, with `error` set, when the
    // address does not resolve or the port is taken.
    static std::unique_ptr<NetHost> Listen(const std::string& bindAddress, uint16_t port,
                                           size_t maxPeers, std::string* error);
    // A host that only connects out, to at most `maxPeers` servers at once.
    static std::unique_ptr<NetHost> Client(size_t maxPeers, std::string* error);

    // Starts a connection; `data` reaches the other side with its Connect event.
    NetPeer* Connect(const std::string& host, uint16_t port, uint32_t data, std::string* error);

    // Sends and receives what is pending, calling `handler` for each event; waits at most
    // `timeoutMs` for the first one. Stops after `maxEvents`, so that under a steady
    // stream of packets the caller still gets to send. Returns the number handled.
    int Service(const std::function<void(const NetEvent&)>& handler, uint32_t timeoutMs = 0,
                int maxEvents = 2048);
    // Pushes queued packets onto the socket now rather than at the next Service.
    void Flush();

    // From now on, the datagrams of each Service and Flush leave in one system call and
    // are read in batches (DatagramBatch). False, and nothing changes, when this process
    // cannot reach ENet's socket calls.
    bool BatchDatagrams();
    // The batch (for its counts), or null when the host sends a datagram per call.
    const DatagramBatch* batch() const { return batch_.get(); }
    // The socket's buffer sizes as the kernel granted them (it caps what is asked).
    int receiveBufferBytes() const;
    int sendBufferBytes() const;

    // Reliable ordered on Channel::Reliable, unreliable sequenced on Channel::Stream;
    // counted in `queued` until ENet lets go of it.
    static bool Send(NetPeer* peer, wire::Channel channel, std::span<const uint8_t> data,
                     QueuedBytes* queued = nullptr);
    // One packet shared by every peer in `peers` (a room's fan-out), copied once.
    static void SendToMany(std::span<NetPeer* const> peers, wire::Channel channel,
                           std::span<const uint8_t> data);
    // Asks the peer to disconnect once its queued packets are out; `code` reaches it.
    static void Disconnect(NetPeer* peer, uint32_t code);
    // Drops what is queued and sends the disconnect with the next flush.
    static void DisconnectNow(NetPeer* peer, uint32_t code);
    // Sends the disconnect once, unacknowledged, and frees the peer at once; no
    // Disconnect event follows.
    static void DropNow(NetPeer* peer, uint32_t code);
    // Drops the peer at once, without telling it.
    static void Reset(NetPeer* peer);
    static uint32_t RoundTripMs(const NetPeer* peer);
    // Milliseconds since anything last arrived from the peer.
    static uint32_t SilentMs(const NetPeer* peer);
    // Pings the peer often enough that a live one is heard from several times within
    // `ms`, for an owner that judges silence itself (SilentMs): it knows when it was not
    // listening, which ENet does not (after a stall ENet checks its timeouts before it
    // reads what arrived). ENet's own timeout stays at its defaults, 5 to 30 s.
    static void PingWithin(NetPeer* peer, uint32_t ms);
    static std::string AddressOf(const NetPeer* peer); // "127.0.0.1:5000"
    static uint32_t HostOf(const NetPeer* peer);       // the address without the port
    // The peer's slot in its host, below the host's peer count; a slot is reused only
    // once ENet has let go of everything sent to its last peer.
    static size_t SlotOf(const NetPeer* peer);
    // The per-connection slot for the owner's own data (the server's session).
    static void SetUserData(NetPeer* peer, void* data);
    static void* UserData(const NetPeer* peer);

    uint16_t port() const { return port_; }
    uint64_t bytesSent() const;
    uint64_t bytesReceived() const;
    // UDP datagrams through the socket since the host opened.
    uint64_t datagramsSent() const { return datagramsSent_; }
    uint64_t datagramsReceived() const { return datagramsReceived_; }

private:
    explicit NetHost(_ENetHost* host);
    // Moves ENet's 32-bit datagram counters into ours before they can wrap.
    void CountDatagrams();
    _ENetHost* host_;
    std::unique_ptr<DatagramBatch> batch_;
    uint64_t datagramsSent_ = 0, datagramsReceived_ = 0;
    uint16_t port_ = 0;
};

} // namespace bf

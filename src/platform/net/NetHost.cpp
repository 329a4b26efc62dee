#include "platform/net/NetHost.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <sys/socket.h>

#include <enet/enet.h>

#include "platform/net/DatagramBatch.h"
#include "platform/net/WireLimits.h"

namespace bf {

namespace {
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() == 0)
            std::atexit(enet_deinitialize);
    });
}

// A host serving many peers receives in bursts (a room's fan-out arrives at once); the
// kernel's default socket buffers overflow under that, and every dropped reliable packet
// costs a retransmission timeout. The kernel caps the size at net.core.rmem_max.
void WidenBuffers(ENetHost* host, size_t peers) {
    if (peers <= 1)
        return;
    int bytes = static_cast<int>(std::min<size_t>(4u << 20, peers * 64 * 1024));
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, bytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, bytes);
}

// ENet would otherwise reassemble packets of up to 32 MiB for any peer, greeted or not, and
// keep as much waiting per peer. No message of the protocol is larger than a packet; the
// slack lets a packet a little too large reach the decoder, which counts it as malformed
// rather than have it vanish. A peer's waiting data is what it sent since the last
// Service; past the bound ENet leaves reliable packets unacknowledged, to be sent again.
void LimitPackets(ENetHost* host) {
    host->maximumPacketSize = 2 * WireLimits::kMaxPacketBytes;
    host->maximumWaitingData = 16 * WireLimits::kMaxPacketBytes;
}

// ENet slows a peer's unreliable packets (drops a share of them) when its round trips
// grow, reading late acknowledgements as congestion. The first seconds after many
// clients join are exactly that, and the dropped packets are every member's stream
// updates. The send rate of streams is the game's to choose and the server bounds it,
// so the throttle stays at full: it rises at once and never falls. The settings reach
// the other side too (ENet sends them with the connection).
void KeepStreamsOpen(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
}

enet_uint32 FlagsFor(wire::Channel channel) {
    // ENet keeps unreliable packets of one channel in order and drops late ones, which is
    // the delivery a stream wants: the newest state, never an older one after it.
    return channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
}
} // namespace

NetHost::NetHost(_ENetHost* host) : host_(host) {
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) == 0)
        port_ = bound.port;
}

NetHost::~NetHost() {
    if (host_)
        enet_host_destroy(host_);
}

std::unique_ptr<NetHost> NetHost::Listen(const std::string& bindAddress, uint16_t port,
                                         size_t maxPeers, std::string* error) {
    InitOnce();
    ENetAddress address{};
    if (enet_address_set_host(&address, bindAddress.c_str()) != 0) {
        *error = "cannot resolve bind address '" + bindAddress + "'";
        return nullptr;
    }
    address.port = port;
    ENetHost* host = enet_host_create(&address, maxPeers, wire::kChannelCount, 0, 0);
    if (!host) {
        *error = "cannot bind UDP " + bindAddress + ":" + std::to_string(port) +
                 " (is another server running there?)";
        return nullptr;
    }
    WidenBuffers(host, maxPeers);
    LimitPackets(host);
    return std::unique_ptr<NetHost>(new NetHost(host));
}

std::unique_ptr<NetHost> NetHost::Client(size_t maxPeers, std::string* error) {
    InitOnce();
    ENetHost* host = enet_host_create(nullptr, maxPeers, wire::kChannelCount, 0, 0);
    if (!host) {
        *error = "cannot open a UDP socket";
        return nullptr;
    }
    WidenBuffers(host, maxPeers);
    LimitPackets(host);
    return std::unique_ptr<NetHost>(new NetHost(host));
}

NetPeer* NetHost::Connect(const std::string& host, uint16_t port, uint32_t data, std::string* error) {
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        *error = "cannot resolve server address '" + host + "'";
        return nullptr;
    }
    address.port = port;
    ENetPeer* peer = enet_host_connect(host_, &address, wire::kChannelCount, data);
    if (!peer)
        *error = "no free connection slot";
    return peer;
}

int NetHost::Service(const std::function<void(const NetEvent&)>& handler, uint32_t timeoutMs,
                     int maxEvents) {
    DatagramBatch::Scope batch(batch_.get());
    int handled = 0;
    ENetEvent e;
    // Only the first call may wait; after it, take what is already there. enet_host_service
    // reads the socket only when its queue is empty; enet_host_check_events just drains.
    while (handled < maxEvents &&
           (handled == 0 ? enet_host_service(host_, &e, timeoutMs) : enet_host_check_events(host_, &e)) > 0) {
        NetEvent out;
        out.peer = e.peer;
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            KeepStreamsOpen(e.peer);
            out.type = NetEvent::Type::Connect;
            out.code = e.data;
            handler(out);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            out.type = NetEvent::Type::Disconnect;
            out.code = e.data;
            handler(out);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            out.type = NetEvent::Type::Receive;
            out.channel = static_cast<wire::Channel>(e.channelID);
            out.data = {e.packet->data, e.packet->dataLength};
            handler(out);
            enet_packet_destroy(e.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
        ++handled;
    }
    CountDatagrams();
    return handled;
}

void NetHost::Flush() {
    DatagramBatch::Scope batch(batch_.get());
    enet_host_flush(host_);
    CountDatagrams();
}

bool NetHost::BatchDatagrams() {
    if (!batch_ && DatagramBatch::Supported())
        batch_ = std::make_unique<DatagramBatch>(host_->socket);
    return batch_ != nullptr;
}

// ENet reads back only a socket's error and TTL. Linux reports twice the size asked
// (the other half is its bookkeeping), capped at net.core.rmem_max / wmem_max.
int NetHost::receiveBufferBytes() const {
    int bytes = 0;
    socklen_t size = sizeof bytes;
    getsockopt(host_->socket, SOL_SOCKET, SO_RCVBUF, &bytes, &size);
    return bytes / 2;
}

int NetHost::sendBufferBytes() const {
    int bytes = 0;
    socklen_t size = sizeof bytes;
    getsockopt(host_->socket, SOL_SOCKET, SO_SNDBUF, &bytes, &size);
    return bytes / 2;
}

void NetHost::CountDatagrams() {
    datagramsSent_ += host_->totalSentPackets;
    datagramsReceived_ += host_->totalReceivedPackets;
    host_->totalSentPackets = 0;
    host_->totalReceivedPackets = 0;
}

bool NetHost::Send(NetPeer* peer, wire::Channel channel, std::span<const uint8_t> data, QueuedBytes* queued) {
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), FlagsFor(channel));
    if (!packet)
        return false;
    if (queued) {
        queued->bytes += packet->dataLength;
        if (queued->total)
            *queued->total += packet->dataLength;
        packet->userData = queued;
        packet->freeCallback = [](ENetPacket* p) {
            auto* q = static_cast<QueuedBytes*>(p->userData);
            q->bytes -= p->dataLength;
            if (q->total)
                *q->total -= p->dataLength;
        };
    }
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void NetHost::SendToMany(std::span<NetPeer* const> peers, wire::Channel channel,
                         std::span<const uint8_t> data) {
    if (peers.empty())
        return;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), FlagsFor(channel));
    if (!packet)
        return;
    for (NetPeer* peer : peers)
        enet_peer_send(peer, static_cast<enet_uint8>(channel), packet);
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

void NetHost::Disconnect(NetPeer* peer, uint32_t code) { enet_peer_disconnect_later(peer, code); }
void NetHost::DisconnectNow(NetPeer* peer, uint32_t code) { enet_peer_disconnect(peer, code); }
void NetHost::DropNow(NetPeer* peer, uint32_t code) { enet_peer_disconnect_now(peer, code); }
void NetHost::Reset(NetPeer* peer) { enet_peer_reset(peer); }
void NetHost::PingWithin(NetPeer* peer, uint32_t ms) {
    // A ping whenever the peer has been quiet for a quarter of the time, so a live one is
    // always heard from well within it.
    enet_peer_ping_interval(peer, std::clamp<uint32_t>(ms / 4, 10, ENET_PEER_PING_INTERVAL));
}
uint32_t NetHost::RoundTripMs(const NetPeer* peer) { return peer->roundTripTime; }
uint32_t NetHost::SilentMs(const NetPeer* peer) {
    enet_uint32 since = enet_time_get() - peer->lastReceiveTime;
    return since > 0x7fffffffu ? 0 : since; // stamped after our clock read: just now
}

std::string NetHost::AddressOf(const NetPeer* peer) {
    char ip[64] = "?";
    enet_address_get_host_ip(&peer->address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(peer->address.port);
}

uint32_t NetHost::HostOf(const NetPeer* peer) { return peer->address.host; }
size_t NetHost::SlotOf(const NetPeer* peer) { return peer->incomingPeerID; }

void NetHost::SetUserData(NetPeer* peer, void* data) { peer->data = data; }
void* NetHost::UserData(const NetPeer* peer) { return peer->data; }

uint64_t NetHost::bytesSent() const { return host_->totalSentData; }
uint64_t NetHost::bytesReceived() const { return host_->totalReceivedData; }

} // namespace bf

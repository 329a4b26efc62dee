/*
 * Runs a group of simulated players on one thread and one client host, and measures how long their
 * packets take to reach other players. Run connects them, then loops: handle events, send what
 * each joined client owes, flush, publish the byte counts. Outgoing poses and calls carry a
 * NowMicros stamp; OnReceive digs the stamp out of whatever comes back and Delivered turns it into
 * a latency. Other threads read the atomic counters at any time, but the latency list only after
 * Stop has joined the thread.
 */
#include "LoadWorker.h"

#include <chrono>
#include <utility>

#include "platform/net/ByteReader.h"
#include "platform/net/NetworkStream.h"
#include "platform/net/WireLimits.h"
#include "platform/net/WireMessages.h"

namespace bf::bench {

using namespace wire;

int32_t NowMicros() {
    // The static is initialised once, on the first call from any thread, so stamps taken by
    // different workers in this process can be subtracted from one another.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

// The peer's user data holds a raw pointer to this object, so its address must not change; that is
// why clients_ stores unique_ptrs.
struct LoadWorker::Client {
    int index = 0;
    int room = 0;
    NetPeer* peer = nullptr;
    bool connected = false;
    bool inRoom = false;
    int32_t viewId = 0;
    int32_t nextStream = 0;
    int32_t nextRpc = 0;
    uint16_t sequence = 0;
    float angle = 0;
    uint32_t seatTicket = 0; // to claim on the worker moved to
};

LoadWorker::LoadWorker(const LoadPlan& plan, int firstClient, int clients) : plan_(plan), firstClient_(firstClient) {
    std::string error;
    host_ = NetHost::Client(static_cast<size_t>(clients), &error);
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<Client>();
        c->index = firstClient + i;
        // Clients are dealt round the rooms: with 100 rooms, clients 7, 107 and 207 all land in
        // room 7.
        c->room = c->index % plan.rooms;
        clients_.push_back(std::move(c));
    }
}

LoadWorker::~LoadWorker() { Stop(); }

void LoadWorker::Start() {
    // Must be set before the thread starts, or Run could find it false and leave its loop at once.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void LoadWorker::Stop() {
    // The exchange lets only the first Stop after a Start join the thread, so the destructor can
    // call it again after an explicit Stop.
    if (!running_.exchange(false))
        return;
    thread_.join();
}

uint64_t LoadWorker::bytesSent() const { return sent_.load(); }
uint64_t LoadWorker::bytesReceived() const { return received_.load(); }

void LoadWorker::Run() {
    for (auto& c : clients_) {
        std::string error;
        // The echo server groups peers by the room index in the connect data.
        size_t entry = static_cast<size_t>(c->index) % (plan_.morePorts.size() + 1);
        // With two extra ports, clients 0, 1 and 2 take port, morePorts[0] and morePorts[1], and
        // client 3 is back at port.
        uint16_t port = entry == 0 ? plan_.port : plan_.morePorts[entry - 1];
        c->peer = host_->Connect("127.0.0.1", port, plan_.echo ? static_cast<uint32_t>(c->room) : 0, &error);
        NetHost::SetUserData(c->peer, c.get());
    }
    while (running_) {
        host_->Service(
            [this](const NetEvent& e) {
                auto* c = static_cast<Client*>(NetHost::UserData(e.peer));
                if (!c)
                    return;
                if (e.type == NetEvent::Type::Connect) {
                    c->connected = true;
                    ++connected_;
                    if (plan_.echo) {
                        c->inRoom = true;
                        c->viewId = WireLimits::kFirstDynamicViewId + c->index;
                        ++joined_;
                        return;
                    }
                    ByteWriter w;
                    Encode(Hello{WireLimits::kProtocolVersion, "load", "bot" + std::to_string(c->index)}, w);
                    NetHost::Send(e.peer, Channel::Reliable, w.bytes());
                    // A ticket is present only after a MoveToWorker. It is cleared as it is used,
                    // and the claim replaces the JoinRandom below; inRoom stays false until
                    // JoinedRoom arrives.
                    if (c->seatTicket != 0) {
                        w.Clear();
                        Encode(ClaimSeat{std::exchange(c->seatTicket, 0)}, w);
                        NetHost::Send(e.peer, Channel::Reliable, w.bytes());
                        return;
                    }
                    RoomOptions o;
                    o.maxPlayers = static_cast<uint8_t>(plan_.roomSize);
                    // The room number goes out both as the match filter and in the room options,
                    // so clients with the same number ask for the same room.
                    o.customProperties = {{"room", NetValue(c->room)}};
                    o.propertiesListedInLobby = {"room"};
                    w.Clear();
                    Encode(JoinRandom{o.customProperties, o.maxPlayers, MatchmakingMode::SerialMatching, true, o}, w);
                    NetHost::Send(e.peer, Channel::Reliable, w.bytes());
                } else if (e.type == NetEvent::Type::Receive) {
                    OnReceive(*c, e.data);
                }
            },
            1);
        int32_t now = NowMicros();
        for (auto& c : clients_)
            if (c->inRoom)
                SendTraffic(*c, now);
        host_->Flush();
        // Copied into atomics because bytesSent and bytesReceived are called from other threads
        // while this one is using the host.
        sent_ = host_->bytesSent();
        received_ = host_->bytesReceived();
    }
    for (auto& c : clients_)
        if (c->peer)
            NetHost::DisconnectNow(c->peer, 0);
    host_->Flush();
}

void LoadWorker::SendTraffic(Client& c, int32_t now) {
    const int32_t streamEvery = static_cast<int32_t>(1e6 / plan_.streamHz);
    ByteWriter w;
    if (now >= c.nextStream) {
        // Spread the clients over the interval so they do not all fire in one burst.
        c.nextStream = (c.nextStream == 0 ? now + (c.index * 7919) % streamEvery : c.nextStream + streamEvery);
        c.angle += 0.05f;
        ByteWriter state;
        NetworkStream s(state);
        s.SendNext(Vector3{c.angle, 0, -c.angle});
        s.SendNext(Quaternion{1, 0, c.angle, 0});
        // The stamp goes third, after position and rotation; StampOf reads the fields back in this
        // order.
        s.SendNext(static_cast<int>(now));
        Encode(Stream{++c.sequence, {{c.viewId, state.bytes()}}}, w);
        NetHost::Send(c.peer, Channel::Stream, w.bytes());
    }
    if (plan_.rpcHz <= 0)
        return; // no calls at all (a "never" deadline would wrap around and fire every loop)
    const int32_t rpcEvery = static_cast<int32_t>(1e6 / plan_.rpcHz);
    if (now >= c.nextRpc) {
        c.nextRpc = (c.nextRpc == 0 ? now + (c.index * 104729) % rpcEvery : c.nextRpc + rpcEvery);
        w.Clear();
        // StampOf accepts a call only if it has exactly two arguments with an int32 second, so the
        // stamp must keep this place.
        Encode(Rpc{RpcTarget::Others, 0, c.viewId, "SyncHP", {NetValue(75.5f), NetValue(static_cast<int>(now))}}, w);
        NetHost::Send(c.peer, Channel::Reliable, w.bytes());
    }
}

namespace {
// The send stamp in a pose state (after the position and rotation) or a call's arguments.
int32_t StampOf(const std::vector<StreamEntry>& entries) {
    // Only the first entry is read, so a message with several entries counts as one delivery. A
    // result of -1 means no stamp, and Delivered ignores it.
    if (entries.empty())
        return -1;
    NetworkStream in{std::span<const uint8_t>(entries[0].state)};
    Vector3 p;
    Quaternion q;
    int32_t stamp = -1;
    return in.ReceiveNext(p) && in.ReceiveNext(q) && in.ReceiveNext(stamp) ? stamp : -1;
}
int32_t StampOf(const std::vector<NetValue>& args) {
    return args.size() == 2 && args[1].Get<int32_t>() ? *args[1].Get<int32_t>() : -1;
}
} // namespace

void LoadWorker::OnReceive(Client& c, std::span<const uint8_t> data) {
    if (!plan_.echo) {
        undecodable_ += static_cast<uint64_t>(ForEachServerMessage(data, [&](ServerMessage& m) { OnServerMessage(c, m); }));
        return;
    }
    // The echo server returns the client form of each packet unchanged, batched.
    auto one = [this](std::span<const uint8_t> bytes) {
        ClientMessage m;
        if (!DecodeClientMessage(bytes, m)) {
            ++undecodable_;
            return;
        }
        if (auto* s = std::get_if<Stream>(&m))
            Delivered(StampOf(s->entries));
        else if (auto* r = std::get_if<Rpc>(&m))
            Delivered(StampOf(r->args));
    };
    // The first byte tells a batch from a single message; both end up in the same decoder. A batch
    // that fails to unpack adds one to undecodable_, besides any messages inside it that failed.
    if (!data.empty() && data[0] == static_cast<uint8_t>(MsgType::Batch)) {
        if (!ForEachInBatch(data, one))
            ++undecodable_;
    } else
        one(data);
}

void LoadWorker::OnServerMessage(Client& c, ServerMessage& m) {
    if (auto* move = std::get_if<MoveToWorker>(&m)) {
        // The room is on another worker of the server: go there and claim the seat.
        NetHost::DropNow(c.peer, 0);
        std::string error;
        c.peer = host_->Connect("127.0.0.1", move->port, 0, &error);
        NetHost::SetUserData(c.peer, &c);
        c.seatTicket = move->ticket;
        // The Connect event from the new worker will count this client again, so it is taken off
        // here to keep it from being counted twice.
        --connected_;
    } else if (auto* j = std::get_if<JoinedRoom>(&m)) {
        c.viewId = j->viewIdStart;
        ByteWriter w;
        Encode(Instantiate{"Player", {c.viewId}, false, {}, {1, 0, 0, 0}, {}}, w);
        NetHost::Send(c.peer, Channel::Reliable, w.bytes());
        // From here Run sends traffic for this client. Instantiate was queued first on the
        // reliable channel, so the calls that follow on that channel arrive after it.
        c.inRoom = true;
        ++joined_;
    } else if (auto* s = std::get_if<StreamRelay>(&m)) {
        Delivered(StampOf(s->entries));
    } else if (auto* r = std::get_if<RpcCall>(&m)) {
        Delivered(StampOf(r->args));
    }
}

// Runs on the worker thread, which is the sole writer of latencies_. A stamp of 1000 handled at
// 1450 records 450 µs, including any time the packet spent queued on the way.
void LoadWorker::Delivered(int32_t stamp) {
    if (stamp < 0 || !measuring_)
        return;
    ++deliveries_;
    latencies_.push_back(NowMicros() - stamp);
}

} // namespace bf::bench

#pragma once
// One thread of the load generator: an ENet client host carrying many protocol clients,
// each joining its room, creating its character and then streaming its pose and
// sending calls like a player. Every client is bare protocol, no engine, so a thousand
// fit in a process.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/net/NetHost.h"
#include "platform/net/WireMessages.h"

namespace bf::bench {

struct LoadPlan {
    uint16_t port = 0;
    // Further ports of the same server (its other workers): client i first connects to
    // ports[i % n], the way a server behind several addresses spreads its arrivals.
    std::vector<uint16_t> morePorts;
    int rooms = 100;
    int roomSize = 10;
    double streamHz = 30;
    double rpcHz = 5;
    bool echo = false; // against the bare echo server: no handshake, the same packets
};

// Microseconds on one steady clock shared by every thread, for send stamps.
int32_t NowMicros();

class LoadWorker {
public:
    LoadWorker(const LoadPlan& plan, int firstClient, int clients);
    ~LoadWorker();
    void Start();
    void Stop();

    int joined() const { return joined_.load(); }
    int connected() const { return connected_.load(); }
    // Measurement window: deliveries and latencies count only while it is open.
    void SetMeasuring(bool on) { measuring_ = on; }
    uint64_t deliveries() const { return deliveries_.load(); }
    // Messages that arrived but did not decode: a fault in the server or the generator.
    uint64_t undecodable() const { return undecodable_.load(); }
    uint16_t port() const { return host_->port(); } // the client host's local UDP port
    uint64_t bytesSent() const;
    uint64_t bytesReceived() const;
    const std::vector<int32_t>& latencies() const { return latencies_; } // after Stop

private:
    struct Client;
    void Run();
    void OnReceive(Client& c, std::span<const uint8_t> data);
    void OnServerMessage(Client& c, wire::ServerMessage& m);
    void Delivered(int32_t stamp); // a sent stamp came back
    void SendTraffic(Client& c, int32_t now);

    LoadPlan plan_;
    int firstClient_;
    std::unique_ptr<NetHost> host_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> measuring_{false};
    std::atomic<int> joined_{0};
    std::atomic<int> connected_{0};
    std::atomic<uint64_t> deliveries_{0};
    std::atomic<uint64_t> undecodable_{0};
    std::atomic<uint64_t> sent_{0}, received_{0};
    std::vector<int32_t> latencies_;
};

} // namespace bf::bench

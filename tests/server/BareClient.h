/*
 * Connects to a server on the loopback address and exchanges encoded wire messages with it. Send
 * encodes a message and SendRaw pushes the bytes out at once, while incoming traffic is seen only
 * when the owner calls Pump, which sets the connection flags and appends decoded messages to
 * inbox. Last and Count search inbox, which the class itself never empties, so answers to earlier
 * requests stay visible.
 */
#pragma once
// A client that speaks the wire protocol directly, without an engine: for crowds of
// clients, and for requests the NetworkClient would refuse to send.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetHost.h"
#include "platform/net/WireLimits.h"
#include "platform/net/WireMessages.h"

namespace bf::test {

class BareClient {
public:
    // This only starts the connection; wait for connected to turn true in a later Pump before
    // sending.
    explicit BareClient(uint16_t port) {
        std::string error;
        host_ = NetHost::Client(1, &error);
        peer_ = host_->Connect("127.0.0.1", port, 0, &error);
    }

    ~BareClient() {
        if (peer_ && !disconnected) {
            NetHost::DisconnectNow(peer_, 0);
            host_->Flush();
        }
    }
    // Stops answering, as a client whose machine went away.
    void Vanish() {
        // With peer_ null the destructor skips its disconnect, so the server gets no goodbye.
        // Nothing may be sent through this client afterwards.
        NetHost::Reset(peer_);
        peer_ = nullptr;
    }

    void Pump() {
        host_->Service([this](const NetEvent& e) {
            if (e.type == NetEvent::Type::Connect) {
                connected = true;
            } else if (e.type == NetEvent::Type::Disconnect) {
                disconnected = true;
                code = e.code;
            } else {
                wire::ForEachServerMessage(e.data, [this](wire::ServerMessage& m) { inbox.push_back(std::move(m)); });
            }
        });
    }
    template <class M>
    void Send(const M& message, wire::Channel channel = wire::Channel::Reliable) {
        ByteWriter w;
        wire::Encode(message, w);
        SendRaw(w.bytes(), channel);
    }
    void SendRaw(std::span<const uint8_t> bytes, wire::Channel channel = wire::Channel::Reliable) {
        NetHost::Send(peer_, channel, bytes);
        host_->Flush();
    }
    void Hello(const std::string& nick, const std::string& version = "1.3") {
        Send(wire::Hello{WireLimits::kProtocolVersion, version, nick});
    }
    template <class M>
    const M* Last() const {
        // Searches from the newest message back. The pointer refers into inbox, so a later Pump
        // that appends may invalidate it.
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
            if (auto* m = std::get_if<M>(&*it))
                return m;
        return nullptr;
    }
    template <class M>
    int Count() const {
        int n = 0;
        for (auto& m : inbox)
            n += std::holds_alternative<M>(m) ? 1 : 0;
        return n;
    }

    NetPeer* peer() const { return peer_; }
    void Flush() { host_->Flush(); }

    bool connected = false;
    bool disconnected = false;
    uint32_t code = 0;
    std::vector<wire::ServerMessage> inbox;

private:
    std::unique_ptr<NetHost> host_;
    NetPeer* peer_ = nullptr;
};

} // namespace bf::test

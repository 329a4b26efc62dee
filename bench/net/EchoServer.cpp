/*
 * Relays every packet from a known peer to the others in its room, queueing copies in per-peer
 * outboxes that leave when the send queue says they are due. The caller drives it by calling Poll
 * repeatedly. Connect and disconnect events change the room lists and the member table together,
 * which the relay's lookups rely on.
 */
#include "EchoServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bf::bench {

namespace {
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

EchoServer::EchoServer(size_t maxPeers, uint32_t sendIntervalMs, bool batch) : sendQueue_(sendIntervalMs * 1e-3) {
    std::string error;
    host_ = NetHost::Listen("127.0.0.1", 0, maxPeers, &error);
    if (batch)
        host_->BatchDatagrams();
}

void EchoServer::Poll() {
    double due = sendQueue_.UntilNextDue(Now());
    // Rounded up and capped, the wait is 0 ms when something is due now and otherwise 1 ms: 0.0004
    // s gives ceil(0.4) = 1.
    uint32_t timeoutMs = due >= 0 ? std::min<uint32_t>(1, static_cast<uint32_t>(std::ceil(due * 1000))) : 1;
    host_->Service(
        [&](const NetEvent& e) {
            switch (e.type) {
            case NetEvent::Type::Connect: {
                // The room index the client connected with, plus one so that 0 is "none".
                uintptr_t room = uintptr_t{e.code} + 1;
                members_.emplace(e.peer, Member{room, PeerOutbox(e.peer)});
                rooms_[room].push_back(e.peer);
                break;
            }
            case NetEvent::Type::Disconnect:
                if (auto it = members_.find(e.peer); it != members_.end()) {
                    // The outbox lives inside the member, so the queue must let go of it before
                    // the erase below destroys it.
                    sendQueue_.Forget(it->second.outbox);
                    std::erase(rooms_[it->second.room], e.peer);
                    members_.erase(it);
                }
                break;
            case NetEvent::Type::Receive:
                if (auto it = members_.find(e.peer); it != members_.end()) {
                    double now = Now();
                    for (NetPeer* p : rooms_[it->second.room])
                        if (p != e.peer)
                            sendQueue_.Add(members_.at(p).outbox, e.channel, e.data, now);
                }
                break;
            }
        },
        timeoutMs);
    if (sendQueue_.FlushDue(Now()))
        host_->Flush();
}

} // namespace bf::bench

#include "EchoServer.h"

#include <algorithm>
#include <chrono>

namespace bf::bench {

EchoServer::EchoServer(size_t maxPeers, uint32_t sendIntervalMs) : sendIntervalMs_(sendIntervalMs) {
    std::string error;
    host_ = NetHost::Listen("127.0.0.1", 0, maxPeers, &error);
}

void EchoServer::Poll() {
    host_->Service(
        [&](const NetEvent& e) {
            switch (e.type) {
            case NetEvent::Type::Connect: {
                // The room index the client connected with, plus one so that 0 is "none".
                uintptr_t room = uintptr_t{e.code} + 1;
                members_.emplace(e.peer, Member{room, {Outbox(e.peer, wire::Channel::Reliable),
                                                       Outbox(e.peer, wire::Channel::Stream)}});
                rooms_[room].push_back(e.peer);
                break;
            }
            case NetEvent::Type::Disconnect:
                if (auto it = members_.find(e.peer); it != members_.end()) {
                    std::erase(rooms_[it->second.room], e.peer);
                    members_.erase(it);
                }
                break;
            case NetEvent::Type::Receive:
                if (auto it = members_.find(e.peer); it != members_.end())
                    for (NetPeer* p : rooms_[it->second.room])
                        if (p != e.peer)
                            members_.at(p).outbox[static_cast<size_t>(e.channel)].Add(e.data);
                break;
            }
        },
        1);
    using namespace std::chrono;
    double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    if (now - lastSend_ < sendIntervalMs_ * 1e-3)
        return;
    lastSend_ = now;
    for (auto& [peer, member] : members_)
        for (Outbox& box : member.outbox)
            box.Flush();
    host_->Flush();
}

} // namespace bf::bench

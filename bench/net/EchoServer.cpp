#include "EchoServer.h"

#include <algorithm>

namespace bf::bench {

EchoServer::EchoServer(size_t maxPeers) {
    std::string error;
    host_ = NetHost::Listen("127.0.0.1", 0, maxPeers, &error);
}

void EchoServer::Poll() {
    host_->Service(
        [&](const NetEvent& e) {
            auto room = reinterpret_cast<uintptr_t>(NetHost::UserData(e.peer));
            switch (e.type) {
            case NetEvent::Type::Connect:
                // The room index the client connected with, plus one so that 0 is "none".
                room = uintptr_t{e.code} + 1;
                NetHost::SetUserData(e.peer, reinterpret_cast<void*>(room));
                rooms_[room].push_back(e.peer);
                break;
            case NetEvent::Type::Disconnect:
                std::erase(rooms_[room], e.peer);
                break;
            case NetEvent::Type::Receive:
                others_.clear();
                for (NetPeer* p : rooms_[room])
                    if (p != e.peer)
                        others_.push_back(p);
                NetHost::SendToMany(others_, e.channel, e.data);
                break;
            }
        },
        1);
    host_->Flush();
}

} // namespace bf::bench

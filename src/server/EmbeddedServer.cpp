/*
 * Lets the game host its own room server when the network client falls back to it. Install
 * registers the callback, Start creates the server on demand, and the engine's frame and shutdown
 * hooks then drive and stop it; until Start succeeds both hooks do nothing.
 */
#include "server/EmbeddedServer.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"

namespace bf {

EmbeddedServer& EmbeddedServer::Install(Engine& engine, ServerConfig config) {
    auto& embedded = engine.AddSubsystem<EmbeddedServer>(std::move(config));
    if (NetworkClient* client = engine.Get<NetworkClient>())
        client->SetServerFallback([&embedded](const NetworkSettings& at) { return embedded.Start(at); });
    else
        spdlog::error("EmbeddedServer::Install: the engine has no NetworkClient; add it first");
    return embedded;
}

bool EmbeddedServer::Start(const NetworkSettings& at) {
    if (server_)
        return true;
    // Works on a copy, so the stored config keeps its own address for a later attempt.
    ServerConfig config = config_;
    config.bindAddress = at.host;
    config.port = at.port;
    auto server = std::make_unique<RoomServer>(config);
    std::string error;
    if (!server->Start(&error)) {
        spdlog::error("cannot host the room server in this process: {}", error);
        return false;
    }
    spdlog::info("hosting the room server in this process on {}", at.address());
    // Stored only once it is listening, so a failed start leaves server_ empty and the next call
    // tries again.
    server_ = std::move(server);
    return true;
}

void EmbeddedServer::OnFrameBegin() {
    if (server_)
        server_->Poll(0);
}

void EmbeddedServer::OnShutdown() {
    if (server_)
        server_->Stop();
}

} // namespace bf

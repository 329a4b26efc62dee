#pragma once
#include <memory>

#include "platform/core/Subsystem.h"
#include "platform/net/NetworkSettings.h"
#include "server/RoomServer.h"

namespace bf {

class Engine;

// The room server hosted inside the game, for when none answers at the configured
// loopback address: a second game on the same machine then finds this one's. It runs on
// the engine's main loop, polled at the start of each frame, and stops with the engine.
class EmbeddedServer final : public Subsystem {
public:
    // Adds the subsystem to `engine` and makes it the fallback of the engine's
    // NetworkClient (which must be added first). `config` gives everything but the
    // address, which comes from the client's settings when the fallback fires.
    static EmbeddedServer& Install(Engine& engine, ServerConfig config = {});

    explicit EmbeddedServer(ServerConfig config) : config_(std::move(config)) {}
    // Binds the settings' host and port; false, with a log line, when that fails.
    bool Start(const NetworkSettings& at);
    RoomServer* server() { return server_.get(); }

    void OnFrameBegin() override;
    void OnShutdown() override;

private:
    ServerConfig config_;
    std::unique_ptr<RoomServer> server_;
};

} // namespace bf

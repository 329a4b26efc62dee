#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

// Where the room service is, as the application keeps it. Precedence, lowest first: the
// built-in default 127.0.0.1:47615, the environment variable BOXFIRE_SERVER=HOST:PORT,
// the game's --server HOST:PORT flag.
struct NetworkSettings {
    static constexpr uint16_t kDefaultPort = 47615;
    static constexpr const char* kEnvironmentVariable = "BOXFIRE_SERVER";

    std::string host = "127.0.0.1";
    uint16_t port = kDefaultPort;
    // How long a first connection may take before the server counts as absent.
    float connectTimeoutSeconds = 5.0f;
    // On a loopback address no answer comes quickly, so absence is decided sooner there,
    // and the game may then host the server itself (see NetworkClient::SetServerFallback).
    float loopbackTimeoutSeconds = 0.5f;
    bool hostWhenAbsent = true;
    // Whether an online match scene connects on its own when it starts. Tests that load
    // those scenes without a room server of their own turn it off, so that they reach no
    // server (and no other test's) at all.
    bool autoConnect = true;

    // "HOST:PORT" with a port of 1..65535. False, with `error` set and nothing changed,
    // for anything else.
    bool SetAddress(std::string_view text, std::string* error);
    // Applies BOXFIRE_SERVER (when set) and then `flag` (when not empty). On a bad value
    // the setting stays as it was and `error` says why.
    bool ApplyOverrides(std::string_view flag, std::string* error);
    bool isLoopback() const;
    std::string address() const { return host + ":" + std::to_string(port); }
};

} // namespace bf

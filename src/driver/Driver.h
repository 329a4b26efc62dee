#pragma once
// The automation driver: a script plays the running game through it, one JSON request
// per line in, one JSON answer per line out ({"ok":true,...} or {"ok":false,"error":...}).
// Game time advances only through `step` and `frames`, at a fixed frame time, so a
// script replays identically for a given seed. docs/driver.md lists the commands.
//
// Requests are outside input: every field is checked for presence and type, lines are
// bounded, and a bad request gets an error answer while the game goes on.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bf {

class Engine;
class LineStream;

struct DriverOptions {
    std::optional<int> port;          // none: standard input and output; else TCP on 127.0.0.1, 0 picks a port
    float frameTime = 1.0f / 120.0f;  // seconds of every frame the driver runs
    // Asked between frames and when a signal interrupts a wait for input: true ends the
    // session as quit does (the application's SIGINT and SIGTERM).
    std::function<bool()> stopRequested;
};

class Driver {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    Driver(Engine& engine, DriverOptions options = {});

    // Serves the transport of the options until the script quits (or standard input
    // ends); the process's exit code. A TCP client that disconnects makes room for the next.
    int Run();
    // Answers every line of `stream` until quit or the end of its input.
    void Serve(LineStream& stream);
    // One request line in, one answer out (no newline). Never throws.
    std::string Handle(std::string_view line);
    // The script or the game quit: the engine has shut down, quit callbacks ran.
    bool quit() const { return quit_; }

private:
    using Json = nlohmann::ordered_json;
    class Request;
    struct Command {
        const char* name;
        std::vector<const char*> fields;         // besides "cmd" and "id"
        Json (Driver::*run)(const Request&);     // the answer's fields after "ok"
    };
    static const std::vector<Command>& Commands();

    Json Step(const Request& r);
    Json Frames(const Request& r);
    Json SceneNames(const Request& r);
    Json Pref(const Request& r);
    Json SetPref(const Request& r);
    Json Objects(const Request& r);
    Json Screenshot(const Request& r);
    Json Quit(const Request& r);

    Json RunFrames(long frames);
    bool Stopping() const;
    void Finish();

    Engine& engine_;
    DriverOptions options_;
    bool quit_ = false;
};

} // namespace bf

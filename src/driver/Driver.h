#pragma once
// The automation driver: a script plays the running game through it, one JSON request
// per line in, one JSON answer per line out ({"ok":true,...} or {"ok":false,"error":...}).
// Game time advances only through `step` and `frames`, at a fixed frame time, so a
// script replays identically for a given seed. Taps, keys and text go through the UI's
// event system and the input system exactly as a player's do, and take effect in the
// next frame that runs. docs/driver.md lists the commands.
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

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class DriverRequest;
class Engine;
class EventSystem;
class GameObject;
class LineStream;

struct DriverOptions {
    std::optional<int> port;          // none: standard input and output; else TCP on 127.0.0.1, 0 picks a port
    float frameTime = 1.0f / 120.0f;  // seconds of every frame the driver runs
    // Asked between frames and while waiting for input: true ends the session as quit
    // does (the application's SIGINT and SIGTERM).
    std::function<bool()> stopRequested;
};

class Driver {
public:
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    Driver(Engine& engine, DriverOptions options = {});

    // Serves the transport of the options until the script quits (or standard input
    // ends); the process's exit code. A TCP client that disconnects makes room for the next.
    int Run();
    // Answers every line of `stream` until quit or the end of its input. From a socket,
    // a first line that is not a JSON object closes the connection unanswered.
    void Serve(LineStream& stream, bool fromSocket);
    // One request line in, one answer out (no newline). Never throws.
    std::string Handle(std::string_view line);
    // The script or the game quit: the engine has shut down, quit callbacks ran.
    bool quit() const { return quit_; }

private:
    using Json = nlohmann::ordered_json;
    struct Command {
        const char* name;
        std::vector<const char*> fields;           // besides "cmd" and "id"
        Json (Driver::*run)(const DriverRequest&); // the answer's fields after "ok"
    };
    // A pointer the script keeps pressed (down, stick) until it lets go (up, stick 0 0).
    struct Hold {
        Ref<GameObject> target;
        int pointer;
        Vector2 at; // screen pixels
    };
    static const std::vector<Command>& Commands();

    Json Step(const DriverRequest& r);
    Json Frames(const DriverRequest& r);
    Json SceneNames(const DriverRequest& r);
    Json Ui(const DriverRequest& r);
    Json FindText(const DriverRequest& r);
    Json Tap(const DriverRequest& r);
    Json Down(const DriverRequest& r);
    Json Up(const DriverRequest& r);
    Json Drag(const DriverRequest& r);
    Json Stick(const DriverRequest& r);
    Json Key(const DriverRequest& r);
    Json Type(const DriverRequest& r);
    Json Pref(const DriverRequest& r);
    Json SetPref(const DriverRequest& r);
    Json Objects(const DriverRequest& r);
    Json Screenshot(const DriverRequest& r);
    Json Quit(const DriverRequest& r);

    Json RunFrames(long frames);
    bool Stopping() const;
    void Finish();

    // --- Pointers: all of them through the event system, in screen pixels -------------
    GameObject& Resolve(const DriverRequest& r) const;
    EventSystem& Events(const DriverRequest& r) const;
    // The centre of a UI element on a screen canvas, where a player's finger goes.
    Vector2 Centre(const DriverRequest& r, GameObject& go) const;
    // Canvas units of the element's root canvas to screen pixels.
    float CanvasScale(const GameObject& go) const;
    // Whether a pointer at `at` lands on `target` (or inside it), and what it lands on.
    Json Reach(EventSystem& events, GameObject& target, Vector2 at) const;
    Hold* HeldAt(GameObject& go);
    int NewPointer();

    Engine& engine_;
    DriverOptions options_;
    std::vector<Hold> holds_;
    int nextPointer_ = 0;
    bool quit_ = false;
};

} // namespace bf

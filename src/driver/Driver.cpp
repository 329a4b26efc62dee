/*
 * Lets a script play the game through JSON requests, one per line, with one JSON answer each, over
 * standard input or a local TCP port. Run opens the stream, Serve reads the lines, and Handle
 * looks the command up, checks its fields, runs it and turns exceptions into error answers. Game
 * frames run only inside step and frames, so a press or key sent by another command takes effect
 * when the script next steps. Presses that stay down are kept in holds_, which down, up, drag and
 * stick share. After Finish, Handle refuses further commands.
 */
#include "driver/Driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "driver/DriverRequest.h"
#include "driver/LineStream.h"
#include "driver/TcpListener.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Renderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ObjectPath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {
// The line parses as a JSON object (with the request parser's depth limit).
bool IsJsonObject(std::string_view line) {
    try {
        return DriverRequest::Parse(line).is_object();
    } catch (const DriverError&) {
        return false;
    }
}

using Json = nlohmann::ordered_json;

constexpr double kMaxStepSeconds = 3600;
constexpr long kMaxStepFrames = 3600L * 120;
// The driver's own pointer ids, clear of fingers, the mouse, the desktop controls' and
// the pad navigation's.
constexpr int kDriverPointerBase = kVirtualPointerBase + 2000;

// The indent of -1 keeps the answer on a single line, as the script reads answers line by line;
// line breaks inside texts come out escaped.
std::string Dump(const Json& j) {
    // Texts of the game are not always valid UTF-8; an answer must still go out.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ErrorAnswer(const std::string& message, const Json* id = nullptr) {
    Json answer = {{"ok", false}};
    // Without an id, as when the line did not parse, the answer carries none.
    if (id)
        answer["id"] = *id;
    answer["error"] = message;
    return Dump(answer);
}

// A float as its shortest decimal, so 0.1f reads 0.1 and not 0.100000001490116.
Json FloatValue(float f) {
    // JSON has no number for infinity or NaN, so they become null.
    if (!std::isfinite(f))
        return nullptr;
    // to_chars writes no terminator, which strtod needs, so one is added; a float's shortest form
    // is far below 32 characters.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

Json Vector(Vector3 v) { return Json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)}); }

Json ToJson(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            // Floats are taken out first, since the JSON type would otherwise widen them to double
            // and show the long decimals; the types left over convert by themselves.
            if constexpr (std::is_same_v<V, float>)
                return FloatValue(v);
            else if constexpr (std::is_same_v<V, Vector3>)
                return Vector(v);
            else
                return v;
        },
        value);
}

std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Key names as the controls page shows them ("W", "Left Shift", "F5"), matched without
// case or spaces, so "leftshift" names the same key.
std::string KeyKey(std::string_view name) {
    std::string out;
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char c : name)
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

KeyCode KeyByName(const DriverRequest& r, const std::string& name) {
    std::vector<std::string> names;
    // Code 0 is skipped, and if two names fold to the same text the lower code wins. The names
    // passed on the way are collected for the error message.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        const char* known = KeyCodeName(static_cast<KeyCode>(k));
        if (KeyKey(known) == KeyKey(name))
            return static_cast<KeyCode>(k);
        names.push_back(std::string("\"") + known + "\"");
    }
    // Fail does not return, here or elsewhere: code after a failed check may rely on the check
    // having held.
    r.Fail("no key named '" + name + "'; keys: " + List(names));
}
} // namespace

// Each entry is the command's name, the fields it accepts besides cmd and id, and the method that
// runs it. A method that starts reading a new field needs it listed here too, or Handle refuses
// the request before the method sees it.
const std::vector<Driver::Command>& Driver::Commands() {
    static const std::vector<Command> commands = {
        {"step", {"seconds"}, &Driver::Step},
        {"frames", {"n"}, &Driver::Frames},
        {"scene", {}, &Driver::SceneNames},
        {"ui", {"path"}, &Driver::Ui},
        {"find", {"text"}, &Driver::FindText},
        {"tap", {"path"}, &Driver::Tap},
        {"down", {"path"}, &Driver::Down},
        {"up", {"path"}, &Driver::Up},
        {"drag", {"path", "dx", "dy"}, &Driver::Drag},
        {"stick", {"path", "h", "v"}, &Driver::Stick},
        {"key", {"key", "state"}, &Driver::Key},
        {"type", {"path", "text"}, &Driver::Type},
        {"pref", {"key", "kind"}, &Driver::Pref},
        {"setpref", {"key", "kind", "value"}, &Driver::SetPref},
        {"objects", {"type"}, &Driver::Objects},
        {"screenshot", {"file"}, &Driver::Screenshot},
        {"quit", {}, &Driver::Quit},
    };
    return commands;
}

Driver::Driver(Engine& engine, DriverOptions options) : engine_(engine), options_(options) {}

// Returns 1 if standard output cannot be set aside or the listener fails, at the start or later,
// and 0 for an ordinary end.
int Driver::Run() {
    // A script that goes away ends its session, not the game.
    std::signal(SIGPIPE, SIG_IGN);
    int exitCode = 0;
    if (!options_.port) {
        // Standard output carries answers only: whatever else prints to it goes to
        // standard error instead.
        std::fflush(stdout);
        // The duplicate holds on to the real output before descriptor 1 is pointed at standard
        // error. The flush comes earlier so that text already buffered still goes to the old
        // target and not after the switch.
        int answers = ::dup(STDOUT_FILENO);
        if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            spdlog::error("driver: cannot set standard output aside for the answers");
            return 1;
        }
        LineStream stream(STDIN_FILENO, answers, kMaxLineBytes);
        Serve(stream, /*fromSocket=*/false);
        ::close(answers);
    } else {
        TcpListener listener(*options_.port);
        if (!listener.listening())
            return 1;
        spdlog::info("driver: listening on 127.0.0.1:{}", listener.port());
        while (!quit_) {
            // A negative result is sorted in three: the listener is gone, which sets the exit
            // code; a stop was asked for; or neither, and the loop waits again.
            int client = listener.Accept();
            if (client < 0 && !listener.listening())
                exitCode = 1;
            if (client < 0 && (Stopping() || exitCode))
                break;
            if (client < 0)
                continue;
            spdlog::info("driver: client connected");
            LineStream stream(client, client, kMaxLineBytes);
            // Clients are served one after another. The engine lives on between them, so the next
            // client finds the game, and presses still held, as the last one left them.
            Serve(stream, /*fromSocket=*/true);
            ::close(client);
            spdlog::info("driver: client disconnected");
        }
    }
    // The end of the script's input, or a signal, quits the way the application does.
    if (!quit_) {
        spdlog::info("driver: {}; quitting", Stopping() ? "asked to stop"
                                             : exitCode ? "no client can connect any more"
                                                        : "the script's input ended");
        Finish();
    }
    return exitCode;
}

void Driver::Serve(LineStream& stream, bool fromSocket) {
    std::string line;
    bool first = true;
    while (!quit_) {
        LineStream::Read read = stream.ReadLine(line);
        // An idle read brings no line, but it lets the loop notice a stop request while the script
        // is silent.
        if (read == LineStream::Read::End || (read == LineStream::Read::Idle && Stopping()))
            return;
        if (read == LineStream::Read::Idle)
            continue;
        // A web page may send a request to 127.0.0.1 with JSON lines after its headers;
        // a script's first line is a request, never "POST / HTTP/1.1".
        if (fromSocket && std::exchange(first, false) &&
            (read != LineStream::Read::Line || !IsJsonObject(line))) {
            // An overlong first line ends up here as well. The connection gets no answer, and the
            // listener goes on to the next client.
            spdlog::warn("driver: closed a connection whose first line is not a JSON object (a web "
                         "page's request?); nothing it sent was run");
            return;
        }
        // An overlong line still gets its answer, so a script that counts answers against requests
        // stays in step.
        std::string answer = read == LineStream::Read::Line
                                 ? Handle(line)
                                 : ErrorAnswer("line longer than " + std::to_string(kMaxLineBytes) +
                                               " bytes; it was skipped");
        // A failed write means that nobody reads the answers any more; the session ends and Run
        // decides what follows.
        if (!stream.WriteLine(answer))
            return;
    }
}

std::string Driver::Handle(std::string_view line) {
    EngineScope scope(engine_);
    // Declared outside the try block because id points into body, and the catch blocks still use
    // it.
    Json body;
    const Json* id = nullptr;
    Json answer = {{"ok", true}};
    try {
        if (quit_)
            throw DriverError("the game has quit");
        body = DriverRequest::Parse(line);
        if (!body.is_object())
            throw DriverError(std::string("a request is a JSON object like {\"cmd\":\"step\",\"seconds\":1}, got ") +
                              body.type_name());
        // Read before anything else is checked, so that later errors also carry the id and the
        // script can match them to its request. The id may be any JSON value and is echoed
        // unchanged.
        if (auto it = body.find("id"); it != body.end()) {
            id = &*it;
            answer["id"] = *id;
        }
        auto cmd = body.find("cmd");
        if (cmd == body.end() || !cmd->is_string())
            throw DriverError("a request needs \"cmd\", a string naming the command");
        const Command* command = nullptr;
        std::vector<std::string> names;
        // Goes through the whole table without stopping at a match, which gives the error below
        // the full list of names.
        for (const Command& c : Commands()) {
            names.push_back(c.name);
            if (*cmd == c.name)
                command = &c;
        }
        if (!command)
            throw DriverError("unknown command '" + cmd->get<std::string>() + "'; commands: " + List(names));
        DriverRequest request(body, command->name);
        // Unknown fields are errors, not ignored: {"cmd":"step","second":1} is told that step
        // takes seconds, where silence would hide the misspelling.
        for (auto& [key, value] : body.items()) {
            bool known = key == "cmd" || key == "id";
            for (const char* f : command->fields)
                known = known || key == f;
            if (!known)
                request.Fail("unknown field '" + key + "'; it takes " +
                             (command->fields.empty() ? std::string("no fields")
                                                      : List({command->fields.begin(), command->fields.end()})));
        }
        // The result's keys are copied into the object that already holds ok and id, so a command
        // must not use those two names for its own values.
        Json result = (this->*command->run)(request);
        for (auto& [key, value] : result.items())
            answer[key] = value;
    } catch (const DriverError& e) {
        return ErrorAnswer(e.what(), id);
    } catch (const std::exception& e) {
        // Only the first 200 bytes of the request go to the log, since a line may be very long.
        spdlog::error("driver: request '{}' failed: {}", line.substr(0, 200), e.what());
        return ErrorAnswer(std::string("internal error: ") + e.what(), id);
    }
    // The game itself may quit (an exit button) while a command runs it, or a signal come.
    if (!quit_ && (engine_.quitRequested() || Stopping())) {
        // The quit command has called Finish by now and put the same flag into its own result,
        // which is why quit_ is tested first.
        Finish();
        answer["quit"] = true;
    }
    return Dump(answer);
}

// The callback is optional; without one nothing outside the game asks it to stop.
bool Driver::Stopping() const { return options_.stopRequested && options_.stopRequested(); }

// Callers reach this only while quit_ is false, which keeps the engine from being shut down twice.
void Driver::Finish() {
    engine_.Shutdown();
    quit_ = true;
}

Driver::Json Driver::RunFrames(long frames) {
    // Both conditions are tested before each frame, so fewer frames than asked may run. The script
    // sees from the returned frame count and time how far the game got; 0 frames just reports
    // them.
    for (long i = 0; i < frames && !engine_.quitRequested() && !Stopping(); ++i)
        engine_.Frame(options_.frameTime);
    return {{"frame", engine_.time().frameCount}, {"time", engine_.time().time}};
}

Driver::Json Driver::Step(const DriverRequest& r) {
    double seconds = r.Number("seconds", 0, kMaxStepSeconds);
    // Rounded to the nearest whole frame: with frames of 1/60 s, 0.1 s runs 6 frames and 0.005 s
    // runs none.
    long frames = std::lround(seconds / options_.frameTime);
    // The limit on seconds is not enough when frames are short: 3600 s is 216000 frames at 1/60 s,
    // but 864000 at 1/240 s, above the 432000 allowed.
    if (frames > kMaxStepFrames)
        r.Fail(std::to_string(frames) + " frames of " + std::to_string(options_.frameTime) +
               " s are more than the " + std::to_string(kMaxStepFrames) + " one command runs; split the step");
    return RunFrames(frames);
}

Driver::Json Driver::Frames(const DriverRequest& r) { return RunFrames(r.Integer("n", 0, kMaxStepFrames)); }

Driver::Json Driver::SceneNames(const DriverRequest&) {
    Json names = Json::array();
    for (Scene* s : engine_.loadedScenes())
        names.push_back(s->name());
    return {{"scenes", names}};
}

// ---------------------------------------------------------------------------------------
// UI and input

GameObject& Driver::Resolve(const DriverRequest& r) const {
    ObjectPath::Result found = ObjectPath::Find(engine_, r.String("path"));
    if (!found)
        r.Fail(found.error);
    return *found.object;
}

EventSystem& Driver::Events(const DriverRequest& r) const {
    EventSystem* events = engine_.Get<EventSystem>();
    if (!events)
        r.Fail("this game runs no event system, so nothing can be pressed");
    return *events;
}

Vector2 Driver::Centre(const DriverRequest& r, GameObject& go) const {
    Canvas* canvas = go.GetComponentInParent<Canvas>();
    if (!canvas)
        r.Fail("'" + ObjectPath::Of(go) + "' is not on a canvas, so no pointer can reach it");
    // The root canvas is asked because the object may sit on a canvas nested inside it.
    if (canvas->rootCanvas()->renderMode != RenderMode::ScreenSpaceOverlay)
        r.Fail("'" + ObjectPath::Of(go) + "' is on a world-space canvas, which takes no pointers");
    return RectTransform::PlacementOf(go).canvasRect().center();
}

// Screen pixels per canvas unit for this object: at a factor of 1.5, a drag of 100 units moves the
// pointer 150 pixels. Off any canvas it is 1.
float Driver::CanvasScale(const GameObject& go) const {
    Canvas* canvas = go.GetComponentInParent<Canvas>();
    return canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
}

Driver::Json Driver::Reach(EventSystem& events, GameObject& target, Vector2 at) const {
    // What the event system hits on the UI of the frame last drawn, the one a player
    // sees; nothing runs before the next frame dispatches the pointer. (Handlers of an
    // earlier tap queued for that frame may still change the UI first.)
    GameObject* hit = events.RaycastTop(at);
    // A hit on a child counts, such as the caption inside a button. If something else lies on top,
    // hit is false and target names it; if nothing is there, target is null.
    bool reached = hit && hit->transform().IsChildOf(target.transform());
    return {{"hit", reached}, {"target", hit ? Json(ObjectPath::Of(*hit)) : Json(nullptr)}};
}

// The result points into holds_, so it is good only until the next element is added or erased.
Driver::Hold* Driver::HeldAt(GameObject& go) {
    // A held object that died took its press with it: let that pointer go.
    if (EventSystem* events = engine_.Get<EventSystem>())
        for (const Hold& h : holds_)
            if (!h.target)
                events->PointerCancel(h.pointer);
    // Erased only after the loop above, which still needs the pointer ids stored in the dead
    // entries.
    std::erase_if(holds_, [](const Hold& h) { return !h.target; });
    for (Hold& h : holds_)
        if (h.target.Get() == &go)
            return &h;
    return nullptr;
}

// Ids count up and are not handed out again, so a tap cannot move or release a press that is still
// held.
int Driver::NewPointer() { return kDriverPointerBase + nextPointer_++; }

Driver::Json Driver::Ui(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    // A component the object lacks shows as null in the answer, so interactable null (no
    // Selectable) differs from false (one that is disabled).
    const Selectable* selectable = go.GetComponent<Selectable>();
    const Graphic* graphic = go.GetComponent<Graphic>();
    const Text* text = go.GetComponentInChildren<Text>(true);
    Json children = Json::array();
    for (Transform* c : go.transform().children())
        children.push_back(c->gameObject().name());
    Json color = nullptr;
    if (graphic)
        color = {FloatValue(graphic->color.r), FloatValue(graphic->color.g), FloatValue(graphic->color.b),
                 FloatValue(graphic->color.a)};
    return {{"active", go.activeInHierarchy()},
            {"interactable", selectable ? Json(selectable->IsInteractable()) : Json(nullptr)},
            {"text", text ? Json(text->text) : Json(nullptr)},
            {"color", color},
            {"children", children}};
}

Driver::Json Driver::FindText(const DriverRequest& r) {
    std::string wanted = r.String("text");
    Json paths = Json::array();
    // The whole text must match, case included, and texts that are hidden or disabled are passed
    // over. No match gives an empty list, not an error.
    for (Text* t : engine_.FindObjectsOfType<Text>())
        if (t->isActiveAndEnabled() && t->text == wanted)
            paths.push_back(ObjectPath::Of(t->gameObject()));
    return {{"paths", paths}};
}

Driver::Json Driver::Tap(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    EventSystem& events = Events(r);
    Vector2 at = Centre(r, go);
    int pointer = NewPointer();
    // The release follows at once with the same id, so a tap never enters holds_.
    events.PointerDown(pointer, at);
    events.PointerUp(pointer, at);
    return Reach(events, go, at);
}

Driver::Json Driver::Down(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    EventSystem& events = Events(r);
    Vector2 at = Centre(r, go);
    if (HeldAt(go))
        r.Fail("'" + ObjectPath::Of(go) + "' is already held; send up first");
    // Recorded even when the answer's hit is false: the pointer is down all the same, and up has
    // to be sent before another down on this object.
    holds_.push_back({&go, NewPointer(), at});
    events.PointerDown(holds_.back().pointer, at);
    return Reach(events, go, at);
}

Driver::Json Driver::Up(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    EventSystem& events = Events(r);
    Hold* hold = HeldAt(go);
    if (!hold)
        r.Fail("'" + ObjectPath::Of(go) + "' is not held; send down first");
    // Released where the last drag or stick move left the pointer, which need not be the object's
    // centre.
    events.PointerUp(hold->pointer, hold->at);
    // Finds the entry by its address; hold must not be used after this.
    std::erase_if(holds_, [&](const Hold& h) { return &h == hold; });
    return Json::object();
}

Driver::Json Driver::Drag(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    EventSystem& events = Events(r);
    const double kReach = 100000; // canvas units: far beyond any screen
    // The script gives canvas units and the pointer moves in screen pixels, hence the scale.
    Vector2 by = Vector2(static_cast<float>(r.Number("dx", -kReach, kReach)),
                         static_cast<float>(r.Number("dy", -kReach, kReach))) *
                 CanvasScale(go);
    // Held (by down): the finger moves on and stays down. Otherwise a whole gesture:
    // press at the centre, move, release where it ended.
    if (Hold* hold = HeldAt(go)) {
        // The new position is stored, so drags add up: two of dx 50 at scale 1 leave the pointer
        // 100 pixels from where down pressed, and up releases it there.
        hold->at += by;
        events.PointerMove(hold->pointer, hold->at);
        return Json::object();
    }
    Vector2 from = Centre(r, go);
    int pointer = NewPointer();
    events.PointerDown(pointer, from);
    events.PointerMove(pointer, from + by);
    events.PointerUp(pointer, from + by);
    // Reports what lay under the start of the gesture, as that is where the press lands.
    return Reach(events, go, from);
}

Driver::Json Driver::Stick(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    EventSystem& events = Events(r);
    // The axes are limited one by one, so h 1 with v 1 asks for a point about 1.41 radii from the
    // centre.
    Vector2 value(static_cast<float>(r.Number("h", -1, 1)), static_cast<float>(r.Number("v", -1, 1)));
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (!go.GetComponent<Joystick>() || !rt)
        r.Fail("'" + ObjectPath::Of(go) + "' is not an on-screen stick (it has no Joystick)");
    Vector2 centre = Centre(r, go);
    // The stick reads the finger's offset over its radius, half its smaller side.
    const Rect local = rt->rect(), screen = rt->worldRect();
    const float radius = 0.5f * std::min(local.width(), local.height());
    // Worked out in the stick's own units, then scaled to the screen: a 200-unit stick shown 300
    // pixels wide has radius 100, so h 0.5 gives 50 units, which is 75 pixels right of the centre.
    Vector2 at = centre + value * radius * (screen.size() / local.size());
    Hold* hold = HeldAt(go);
    // Centring the stick means letting go of it. If it was not held there is nothing to release,
    // and the command still succeeds.
    if (value == Vector2(0, 0)) {
        if (hold) {
            events.PointerUp(hold->pointer, hold->at);
            std::erase_if(holds_, [&](const Hold& h) { return &h == hold; });
        }
        return Json::object();
    }
    // A hold from an earlier stick or down command is moved on, so no second pointer lands on the
    // same stick.
    if (hold) {
        hold->at = at;
        events.PointerMove(hold->pointer, at);
        return Json::object();
    }
    // A thumb lands on the stick's centre and pushes it over.
    holds_.push_back({&go, NewPointer(), at});
    // The press goes to the centre although the hold already stores the pushed position, which is
    // where a later release happens.
    events.PointerDown(holds_.back().pointer, centre);
    events.PointerMove(holds_.back().pointer, at);
    return Reach(events, go, centre);
}

Driver::Json Driver::Key(const DriverRequest& r) {
    KeyCode key = KeyByName(r, r.String("key"));
    std::string state = r.OneOf("state", {"down", "up", "press"});
    InputSystem* input = engine_.Get<InputSystem>();
    if (!input)
        r.Fail("this game runs no input system, so no key can be pressed");
    // "press" matches neither test and so sends both events, down first.
    if (state != "up")
        input->KeyDown(key);
    if (state != "down")
        input->KeyUp(key);
    return Json::object();
}

Driver::Json Driver::Type(const DriverRequest& r) {
    GameObject& go = Resolve(r);
    std::string text = r.String("text");
    EventSystem& events = Events(r);
    InputSystem* input = engine_.Get<InputSystem>();
    if (!go.GetComponent<InputField>())
        r.Fail("'" + ObjectPath::Of(go) + "' is not an input field");
    if (!input)
        r.Fail("this game runs no input system, so nothing can be typed");
    // A tap gives the field the keyboard, as a player's would (a covered or disabled
    // field does not take it); the text then arrives in the same frame.
    Vector2 at = Centre(r, go);
    int pointer = NewPointer();
    events.PointerDown(pointer, at);
    events.PointerUp(pointer, at);
    input->TypeText(text);
    // Tells whether the tap lands on the field; whether the field took the text has to be read
    // back with ui after a step.
    return Reach(events, go, at);
}

Driver::Json Driver::Pref(const DriverRequest& r) {
    std::string key = r.String("key");
    // The script names the kind, which picks the getter; nothing here looks up how the key was
    // stored.
    std::string kind = r.OneOf("kind", {"int", "float", "string"});
    if (kind == "int")
        return {{"value", PlayerPrefs::GetInt(key)}};
    if (kind == "float")
        return {{"value", FloatValue(PlayerPrefs::GetFloat(key))}};
    return {{"value", PlayerPrefs::GetString(key)}};
}

Driver::Json Driver::SetPref(const DriverRequest& r) {
    std::string key = r.String("key");
    std::string kind = r.OneOf("kind", {"int", "float", "string"});
    // The range checks come before the narrowing casts: an int outside INT_MIN to INT_MAX is
    // refused, and 3.4e38 lies just below the largest float, so the cast cannot overflow to
    // infinity.
    if (kind == "int")
        PlayerPrefs::SetInt(key, static_cast<int>(r.Integer("value", INT_MIN, INT_MAX)));
    else if (kind == "float")
        PlayerPrefs::SetFloat(key, static_cast<float>(r.Number("value", -3.4e38, 3.4e38)));
    else
        PlayerPrefs::SetString(key, r.String("value"));
    // Answers by reading the value back from the same key and kind, so the script sees what was
    // stored, for example a float after rounding.
    return Pref(r);
}

Driver::Json Driver::Objects(const DriverRequest& r) {
    std::string typeName = r.String("type");
    // Only types registered with FieldRegistry can be asked for; the error lists them, so a script
    // can discover the names.
    const FieldRegistry::Type* type = FieldRegistry::Find(typeName);
    if (!type)
        r.Fail("no component type '" + typeName + "' exports fields; registered: " +
               List(FieldRegistry::TypeNames()));
    Json objects = Json::array();
    for (GameObject* go : engine_.AllGameObjects()) {
        // Stops at the first component that matches, so a second one of the same type on this
        // object is not listed.
        for (auto& c : go->components()) {
            if (!type->matches(*c))
                continue;
            Json fields = Json::object();
            for (const FieldRegistry::Field& f : type->fields)
                fields[f.name] = ToJson(f.get(*c));
            objects.push_back({{"path", ObjectPath::Of(*go)},
                               {"active", go->activeInHierarchy()},
                               {"position", Vector(go->transform().position())},
                               {"fields", fields}});
            break; // one entry per object
        }
    }
    return {{"objects", objects}};
}

Driver::Json Driver::Screenshot(const DriverRequest& r) {
    std::string file = r.String("file");
    Renderer* renderer = engine_.Get<Renderer>();
    if (!renderer || !renderer->hasWindow())
        r.Fail("no renderer is running: screenshots need boxfire started without --headless "
               "(under Xvfb on a machine without a display)");
    if (!renderer->Screenshot(file))
        r.Fail("could not write '" + file + "' (has a frame been drawn? step first)");
    return {{"file", file}};
}

Driver::Json Driver::Quit(const DriverRequest&) {
    // Shuts down before answering; the answer still goes out, because Serve writes it and only
    // then looks at quit_ again.
    Finish();
    return {{"quit", true}};
}

} // namespace bf

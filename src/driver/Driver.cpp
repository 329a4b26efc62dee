#include "driver/Driver.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "driver/LineStream.h"
#include "driver/ScenePath.h"
#include "driver/TcpListener.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldRegistry.h"
#include "platform/store/PlayerPrefs.h"

namespace bf {

namespace {
using Json = nlohmann::ordered_json;

// Deeper requests are refused before they are built: no command needs nesting.
constexpr int kMaxDepth = 8;
constexpr double kMaxStepSeconds = 3600;
constexpr long kMaxStepFrames = 3600L * 120;

// A request the driver refuses; the message goes back to the script as "error".
struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Dump(const Json& j) {
    // Texts of the game are not always valid UTF-8; an answer must still go out.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ErrorAnswer(const std::string& message, const Json* id = nullptr) {
    Json answer = {{"ok", false}};
    if (id)
        answer["id"] = *id;
    answer["error"] = message;
    return Dump(answer);
}

// A float as its shortest decimal, so 0.1f reads 0.1 and not 0.100000001490116.
Json FloatValue(float f) {
    if (!std::isfinite(f))
        return nullptr;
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
            if constexpr (std::is_same_v<V, float>)
                return FloatValue(v);
            else if constexpr (std::is_same_v<V, Vector3>)
                return Vector(v);
            else
                return v;
        },
        value);
}

Json Parse(std::string_view line) {
    auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth)
            throw DriverError("request nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(line.begin(), line.end(), limitDepth);
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error..."
        std::string what = e.what();
        size_t reason = what.find(": ");
        throw DriverError("not JSON at byte " + std::to_string(e.byte) + ": " +
                          (reason == std::string::npos ? what : what.substr(reason + 2)));
    }
}

std::string CommandList(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}
} // namespace

// The checked fields of one request; every accessor names the command and the field
// when it refuses.
class Driver::Request {
public:
    Request(const Json& body, const char* command) : body_(body), command_(command) {}

    std::string String(const char* key) const { return Get(key, Kind::String, "a string").get<std::string>(); }
    double Number(const char* key, double lo, double hi) const {
        double v = Get(key, Kind::Number, "a number").get<double>();
        if (!(v >= lo && v <= hi))
            Fail(Range(key, lo, hi));
        return v;
    }
    long Integer(const char* key, long lo, long hi) const {
        const Json& j = Get(key, Kind::Integer, "an integer");
        // Values beyond LONG_MAX arrive unsigned and compare correctly only as such.
        if (j.is_number_unsigned() ? j.get<unsigned long>() > static_cast<unsigned long>(hi)
                                   : j.get<long>() < lo || j.get<long>() > hi)
            Fail(Range(key, lo, hi));
        return j.get<long>();
    }
    std::string OneOf(const char* key, std::initializer_list<const char*> choices) const {
        std::string list;
        for (const char* c : choices)
            list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
        std::string v = Get(key, Kind::String, "one of " + list).get<std::string>();
        for (const char* c : choices)
            if (v == c)
                return v;
        Fail("field '" + std::string(key) + "' must be one of " + list + ", got \"" + v + "\"");
    }
    [[noreturn]] void Fail(const std::string& message) const {
        throw DriverError(std::string(command_) + ": " + message);
    }

private:
    enum class Kind { String, Number, Integer };

    const Json& Get(const char* key, Kind kind, const std::string& expected) const {
        auto it = body_.find(key);
        if (it == body_.end())
            Fail("missing field '" + std::string(key) + "' (" + expected + ")");
        bool fits = kind == Kind::String   ? it->is_string()
                    : kind == Kind::Number ? it->is_number()
                                           : it->is_number_integer();
        if (!fits)
            Fail("field '" + std::string(key) + "' must be " + expected + ", got " + it->type_name());
        return *it;
    }
    template <class N>
    static std::string Range(const char* key, N lo, N hi) {
        auto show = [](N n) {
            char text[32];
            return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
        };
        return "field '" + std::string(key) + "' must be within " + show(lo) + ".." + show(hi);
    }

    const Json& body_;
    const char* command_;
};

const std::vector<Driver::Command>& Driver::Commands() {
    static const std::vector<Command> commands = {
        {"step", {"seconds"}, &Driver::Step},
        {"frames", {"n"}, &Driver::Frames},
        {"scene", {}, &Driver::SceneNames},
        {"pref", {"key", "kind"}, &Driver::Pref},
        {"setpref", {"key", "kind", "value"}, &Driver::SetPref},
        {"objects", {"type"}, &Driver::Objects},
        {"screenshot", {"file"}, &Driver::Screenshot},
        {"quit", {}, &Driver::Quit},
    };
    return commands;
}

Driver::Driver(Engine& engine, DriverOptions options) : engine_(engine), options_(options) {}

int Driver::Run() {
    // A script that goes away ends its session, not the game.
    std::signal(SIGPIPE, SIG_IGN);
    int exitCode = 0;
    if (!options_.port) {
        // Standard output carries answers only: whatever else prints to it goes to
        // standard error instead.
        std::fflush(stdout);
        int answers = ::dup(STDOUT_FILENO);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        LineStream stream(STDIN_FILENO, answers, kMaxLineBytes);
        Serve(stream);
        ::close(answers);
    } else {
        TcpListener listener(*options_.port);
        if (!listener.listening())
            return 1;
        spdlog::info("driver: listening on 127.0.0.1:{}", listener.port());
        while (!quit_) {
            int client = listener.Accept();
            if (client < 0 && !listener.listening())
                exitCode = 1;
            if (client < 0 && (Stopping() || exitCode))
                break;
            if (client < 0)
                continue;
            spdlog::info("driver: client connected");
            LineStream stream(client, client, kMaxLineBytes);
            Serve(stream);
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

void Driver::Serve(LineStream& stream) {
    std::string line;
    while (!quit_) {
        LineStream::Read read = stream.ReadLine(line);
        if (read == LineStream::Read::End || (read == LineStream::Read::Idle && Stopping()))
            return;
        if (read == LineStream::Read::Idle)
            continue;
        std::string answer = read == LineStream::Read::Line
                                 ? Handle(line)
                                 : ErrorAnswer("line longer than " + std::to_string(kMaxLineBytes) +
                                               " bytes; it was skipped");
        if (!stream.WriteLine(answer))
            return;
    }
}

std::string Driver::Handle(std::string_view line) {
    EngineScope scope(engine_);
    Json body;
    const Json* id = nullptr;
    Json answer = {{"ok", true}};
    try {
        if (quit_)
            throw DriverError("the game has quit");
        body = Parse(line);
        if (!body.is_object())
            throw DriverError(std::string("a request is a JSON object like {\"cmd\":\"step\",\"seconds\":1}, got ") +
                              body.type_name());
        if (auto it = body.find("id"); it != body.end()) {
            id = &*it;
            answer["id"] = *id;
        }
        auto cmd = body.find("cmd");
        if (cmd == body.end() || !cmd->is_string())
            throw DriverError("a request needs \"cmd\", a string naming the command");
        const Command* command = nullptr;
        std::vector<std::string> names;
        for (const Command& c : Commands()) {
            names.push_back(c.name);
            if (*cmd == c.name)
                command = &c;
        }
        if (!command)
            throw DriverError("unknown command '" + cmd->get<std::string>() + "'; commands: " + CommandList(names));
        Request request(body, command->name);
        for (auto& [key, value] : body.items()) {
            bool known = key == "cmd" || key == "id";
            for (const char* f : command->fields)
                known = known || key == f;
            if (!known)
                request.Fail("unknown field '" + key + "'; it takes " +
                             (command->fields.empty() ? std::string("no fields")
                                                      : CommandList({command->fields.begin(), command->fields.end()})));
        }
        Json result = (this->*command->run)(request);
        for (auto& [key, value] : result.items())
            answer[key] = value;
    } catch (const DriverError& e) {
        return ErrorAnswer(e.what(), id);
    } catch (const std::exception& e) {
        spdlog::error("driver: request '{}' failed: {}", line.substr(0, 200), e.what());
        return ErrorAnswer(std::string("internal error: ") + e.what(), id);
    }
    // The game itself may quit (an exit button) while a command runs it, or a signal come.
    if (!quit_ && (engine_.quitRequested() || Stopping())) {
        Finish();
        answer["quit"] = true;
    }
    return Dump(answer);
}

bool Driver::Stopping() const { return options_.stopRequested && options_.stopRequested(); }

void Driver::Finish() {
    engine_.Shutdown();
    quit_ = true;
}

Driver::Json Driver::RunFrames(long frames) {
    for (long i = 0; i < frames && !engine_.quitRequested() && !Stopping(); ++i)
        engine_.Frame(options_.frameTime);
    return {{"frame", engine_.time().frameCount}, {"time", engine_.time().time}};
}

Driver::Json Driver::Step(const Request& r) {
    double seconds = r.Number("seconds", 0, kMaxStepSeconds);
    return RunFrames(std::lround(seconds / options_.frameTime));
}

Driver::Json Driver::Frames(const Request& r) { return RunFrames(r.Integer("n", 0, kMaxStepFrames)); }

Driver::Json Driver::SceneNames(const Request&) {
    Json names = Json::array();
    for (Scene* s : engine_.loadedScenes())
        names.push_back(s->name());
    return {{"scenes", names}};
}

Driver::Json Driver::Pref(const Request& r) {
    std::string key = r.String("key");
    std::string kind = r.OneOf("kind", {"int", "float", "string"});
    if (kind == "int")
        return {{"value", PlayerPrefs::GetInt(key)}};
    if (kind == "float")
        return {{"value", FloatValue(PlayerPrefs::GetFloat(key))}};
    return {{"value", PlayerPrefs::GetString(key)}};
}

Driver::Json Driver::SetPref(const Request& r) {
    std::string key = r.String("key");
    std::string kind = r.OneOf("kind", {"int", "float", "string"});
    if (kind == "int")
        PlayerPrefs::SetInt(key, static_cast<int>(r.Integer("value", INT_MIN, INT_MAX)));
    else if (kind == "float")
        PlayerPrefs::SetFloat(key, static_cast<float>(r.Number("value", -3.4e38, 3.4e38)));
    else
        PlayerPrefs::SetString(key, r.String("value"));
    return Pref(r);
}

Driver::Json Driver::Objects(const Request& r) {
    std::string typeName = r.String("type");
    const FieldRegistry::Type* type = FieldRegistry::Find(typeName);
    if (!type)
        r.Fail("no component type '" + typeName + "' exports fields; registered: " +
               CommandList(FieldRegistry::TypeNames()));
    Json objects = Json::array();
    for (GameObject* go : engine_.AllGameObjects()) {
        for (auto& c : go->components()) {
            if (!type->matches(*c))
                continue;
            Json fields = Json::object();
            for (const FieldRegistry::Field& f : type->fields)
                fields[f.name] = ToJson(f.get(*c));
            objects.push_back({{"path", ScenePath::Of(*go)},
                               {"active", go->activeInHierarchy()},
                               {"position", Vector(go->transform().position())},
                               {"fields", fields}});
            break; // one entry per object
        }
    }
    return {{"objects", objects}};
}

Driver::Json Driver::Screenshot(const Request& r) {
    r.String("file");
    r.Fail("no renderer is running: screenshots need boxfire started without --headless "
           "(under Xvfb on a machine without a display)");
}

Driver::Json Driver::Quit(const Request&) {
    Finish();
    return {{"quit", true}};
}

} // namespace bf

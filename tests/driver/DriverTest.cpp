/*
 * Sends JSON request lines to a Driver and checks both the JSON answers and what happened to the
 * Engine behind it. The fixture owns an engine with a driver on top, and its helpers turn a
 * request into a parsed answer. Small components put into the scene count frames and quit
 * callbacks, so a test can compare what an answer claims with what the game really ran. Tests that
 * need other options build their own engine and driver. The last one runs a whole session through
 * a socket pair instead of calling Handle directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "driver/Driver.h"
#include "driver/LineStream.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldRegistry.h"
#include "platform/store/PlayerPrefs.h"

using namespace bf;
using nlohmann::json;

namespace {
// Lives in the scene as a witness: its count rises once per Update, so it tells how many frames
// really ran, apart from the number the driver reports.
struct FrameCounter : Component {
    int updates = 0;
    // The count is raised before it is compared, so the default 0 does not match and the component
    // lets the game run on.
    int quitAtUpdate = 0; // asks the application to quit on that update, like an exit button
    // Points at an int that the test owns; null means quit callbacks are not counted.
    int* quitCalls = nullptr;
    void Update() override {
        if (++updates == quitAtUpdate)
            engine().RequestQuit();
    }
    void OnApplicationQuit() override {
        if (quitCalls)
            ++*quitCalls;
    }
};

// Sample component for the field export, with one member of each sort: int, float, enum, string,
// bool and a const method. The enum is exported as its number, so Alive reads as 0 and Dead as 1.
struct Health : Component {
    enum class State { Alive, Dead };
    int hp = 100;
    float armor = 0.1f;
    State state = State::Alive;
    std::string owner = "bot";
    bool isBot = true;
    bool IsDead() const { return state == State::Dead; }
};
// Adds nothing of its own; it is there to show that asking for Health also finds components
// derived from it.
struct BossHealth : Health {};

class DriverTest : public ::testing::Test {
protected:
    // An answer must be a single line, because a stream carries one answer per line and an inner
    // newline would split it in two. The parse throws on anything that is not JSON, which fails
    // the test.
    json Ask(std::string_view line) {
        std::string answer = driver.Handle(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
        return json::parse(answer);
    }
    // For requests built from variables: dump does the quoting that a raw string literal would
    // need by hand.
    json Send(const json& request) { return Ask(request.dump()); }
    FrameCounter* AddCounter() { return engine.CreateGameObject("Counter")->AddComponent<FrameCounter>(); }

    Engine engine;
    // Must stay declared after engine: members are built in order and destroyed in reverse, so the
    // engine is there for the driver's whole life.
    Driver driver{engine};
};
} // namespace

TEST_F(DriverTest, StepAndFramesRunWholeFramesOfTheFixedTime) {
    FrameCounter* counter = AddCounter();
    json a = Ask(R"({"cmd":"frames","n":3})");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["frame"], 3);
    EXPECT_NEAR(a["time"].get<double>(), 3.0 / 120, 1e-6);
    // Half a second at 120 frames a second is 60 frames, on top of the 3 already run: the answer
    // gives the running total, 63, not the frames of this request.
    a = Ask(R"({"cmd":"step","seconds":0.5})");
    EXPECT_EQ(a["frame"], 63);
    EXPECT_NEAR(a["time"].get<double>(), 63.0 / 120, 1e-6);
    EXPECT_EQ(counter->updates, 63);
    // Zero seconds is a valid request that runs no frame, so the total stays at 63.
    EXPECT_EQ(Ask(R"({"cmd":"step","seconds":0})")["frame"], 63);

    Engine slow;
    DriverOptions fiftyHertz;
    // 0.02f lies slightly below 0.02, so one second divided by it in double precision is slightly
    // over 50. The step must still come to 50 frames, not 51.
    fiftyHertz.frameTime = 0.02f;
    Driver fifty(slow, fiftyHertz);
    EXPECT_EQ(json::parse(fifty.Handle(R"({"cmd":"step","seconds":1})"))["frame"], 50);
}

TEST_F(DriverTest, SceneListsTheLoadedScenesActiveFirst) {
    engine.RegisterScene("Menu", [](Scene&) {});
    engine.RegisterScene("Map1", [](Scene&) {});
    engine.LoadSceneNow("Menu");
    engine.LoadSceneNow("Map1", LoadSceneMode::Additive);
    EXPECT_EQ(Ask(R"({"cmd":"scene"})"), json::parse(R"({"ok":true,"scenes":["Menu","Map1"]})"));
    // This load replaces both loaded scenes, the additive Map1 included. A frame is run before the
    // list is read, so that the load has taken effect.
    engine.LoadScene("Map1");
    Ask(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(Ask(R"({"cmd":"scene"})")["scenes"], json::parse(R"(["Map1"])"));
}

TEST_F(DriverTest, PrefsReadAndWriteTheStoreKindByKind) {
    struct Case {
        const char* kind;
        json value;
    };
    // All three kinds are written under the one key "Money", so a store that mixed kinds would
    // show up in the reads after the loop. The 0.1 must come back as 0.1 although it is kept as a
    // float, whose exact value widened to double would print as 0.10000000149.
    const Case cases[] = {{"int", -7}, {"float", 0.1}, {"string", "OK"}};
    for (const Case& c : cases) {
        json set = {{"cmd", "setpref"}, {"key", "Money"}, {"kind", c.kind}, {"value", c.value}};
        EXPECT_EQ(Send(set), (json{{"ok", true}, {"value", c.value}})) << c.kind;
        EXPECT_EQ(Send(json{{"cmd", "pref"}, {"key", "Money"}, {"kind", c.kind}})["value"], c.value);
    }
    // The static PlayerPrefs calls name no engine; the scope makes them use this fixture's.
    EngineScope scope(engine);
    // The int was written first, so -7 here shows that the float and string writes to the same key
    // left it alone.
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Money"), 0.1f);
    PlayerPrefs::SetString("Name", "Zed");
    EXPECT_EQ(Ask(R"({"cmd":"pref","key":"Name","kind":"string"})")["value"], "Zed");
    EXPECT_EQ(Ask(R"({"cmd":"pref","key":"Name","kind":"int"})")["value"], 0); // kinds are kept apart
}

TEST_F(DriverTest, ObjectsListEveryCarrierWithItsExportedFields) {
    // Fields can come from a data member, a const method or a lambda that computes a value;
    // "double" is hp times 2.5, so 40 gives 100 and 100 gives 250.
    FieldRegistry::Register<Health>("Health")
        .Field("hp", &Health::hp)
        .Field("armor", &Health::armor)
        .Field("state", &Health::state)
        .Field("owner", &Health::owner)
        .Field("isBot", &Health::isBot)
        .Field("isDead", &Health::IsDead)
        .Field("double", [](const Health& h) { return h.hp * 2.5; });
    GameObject* team = engine.CreateGameObject("Team");
    // The answer holds world positions: the first Bot sits on its parent at 1,2,3, and the second,
    // moved by 0.5 locally, reads 1.5,2,3.
    team->transform().SetPosition({1, 2, 3});
    GameObject* a = engine.CreateGameObject("Bot", &team->transform());
    a->AddComponent<Health>()->hp = 40;
    GameObject* b = engine.CreateGameObject("Bot", &team->transform());
    b->transform().SetLocalPosition({0.5f, 0, 0});
    // Setting Dead here also marks which component gets listed: state 1 in the answer can only be
    // this one, as the plain Health added next stays Alive.
    b->AddComponent<BossHealth>()->state = Health::State::Dead;
    b->AddComponent<Health>(); // a second one on the same object is not listed again
    b->SetActive(false);
    engine.CreateGameObject("Crate");

    // Both children are named "Bot", and a name leads to the first match, so the second is given
    // by its child number, #1. It is listed although inactive, while Crate, which has no Health,
    // is left out.
    json expected = json::parse(R"({"ok":true,"objects":[
        {"path":"Team/Bot","active":true,"position":[1,2,3],
         "fields":{"hp":40,"armor":0.1,"state":0,"owner":"bot","isBot":true,"isDead":false,"double":100}},
        {"path":"Team/#1","active":false,"position":[1.5,2,3],
         "fields":{"hp":100,"armor":0.1,"state":1,"owner":"bot","isBot":true,"isDead":true,"double":250}}]})");
    EXPECT_EQ(Ask(R"({"cmd":"objects","type":"Health"})"), expected);
}

TEST_F(DriverTest, BadRequestsAreAnsweredWithAnErrorAndTheGameGoesOn) {
    struct Case {
        std::string line;
        const char* error;
    };
    // Each error is matched as a part of the answer, so a case may give only the telling fragment.
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if cast to
    // signed; 432000 frames are 3600 seconds at 120 a second; 3000000000 does not fit a 32-bit
    // int. The nesting limit must also answer for 100000 brackets that never close, and the byte
    // 0xff is not valid UTF-8, so that line is not JSON.
    const Case cases[] = {
        {"hello", "not JSON at byte 1: syntax error while parsing value"},
        {"", "not JSON"},
        {R"({"cmd":"step","seconds":1)", "not JSON"},
        {"[1,2]", "a request is a JSON object"},
        {"{}", "a request needs \"cmd\""},
        {R"({"cmd":5})", "a request needs \"cmd\""},
        {R"({"cmd":"jump"})", "unknown command 'jump'; commands: step, frames, scene"},
        {R"({"cmd":"step"})", "step: missing field 'seconds' (a number)"},
        {R"({"cmd":"step","seconds":"1"})", "step: field 'seconds' must be a number, got string"},
        {R"({"cmd":"step","seconds":-1})", "step: field 'seconds' must be within 0..3600"},
        {R"({"cmd":"step","seconds":1,"secs":1})", "step: unknown field 'secs'; it takes seconds"},
        {R"({"cmd":"scene","path":"x"})", "scene: unknown field 'path'; it takes no fields"},
        {R"({"cmd":"frames","n":1.5})", "frames: field 'n' must be an integer, got number"},
        {R"({"cmd":"frames","n":18446744073709551615})", "frames: field 'n' must be within 0..432000"},
        {R"({"cmd":"frames","n":-1})", "must be within"},
        {R"({"cmd":"pref","key":"Money","kind":"double"})",
         R"(pref: field 'kind' must be one of "int", "float", "string", got "double")"},
        {R"({"cmd":"pref","key":7,"kind":"int"})", "pref: field 'key' must be a string, got number"},
        {R"({"cmd":"setpref","key":"Money","kind":"int","value":3000000000})", "must be within"},
        {R"({"cmd":"setpref","key":"Money","kind":"int","value":"5"})", "must be an integer, got string"},
        {R"({"cmd":"setpref","key":"Money","kind":"string"})", "missing field 'value' (a string)"},
        {R"({"cmd":"objects","type":"Nope"})", "objects: no component type 'Nope' exports fields"},
        {"{\"cmd\":\"step\",\"seconds\":1,\"x\":" + std::string(20, '[') + std::string(20, ']') + "}",
         "request nests deeper than 8 levels"},
        {std::string(100000, '['), "nests deeper"},
        {"{\"cmd\":\"pref\",\"key\":\"\xff\",\"kind\":\"int\"}", "not JSON"},
    };
    for (const Case& c : cases) {
        json a = Ask(c.line);
        // Only the first 60 characters go to the log, because one case is 100000 bytes long.
        EXPECT_EQ(a["ok"], false) << c.line.substr(0, 60);
        EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos)
            << c.line.substr(0, 60) << " -> " << a["error"];
    }
    // The total is 1 after this frame, so a refused step or frames request must not have run part
    // of its work.
    EXPECT_EQ(Ask(R"({"cmd":"frames","n":1})")["frame"], 1); // nothing above ran a frame
    EngineScope scope(engine);
    // The refused setpref requests for "Money" left nothing in the store, so the read gives the
    // default.
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 0);
}

TEST_F(DriverTest, AnIdComesBackWithItsAnswer) {
    json a = Ask(R"({"id":"a1","cmd":"frames","n":2})");
    EXPECT_EQ(a["id"], "a1");
    EXPECT_EQ(a["frame"], 2);
    // The id returns with its own JSON type, here a number, and also on an error. The expected
    // text contains a closing parenthesis followed by a quote, which would end a plain raw string
    // early; hence the j delimiter.
    EXPECT_EQ(Ask(R"({"cmd":"frames","id":7})"),
              json::parse(R"j({"ok":false,"id":7,"error":"frames: missing field 'n' (an integer)"})j"));
}

TEST_F(DriverTest, QuitRunsTheQuitCallbacksAndEndsTheSession) {
    int quitCalls = 0;
    AddCounter()->quitCalls = &quitCalls;
    EXPECT_EQ(Ask(R"({"cmd":"quit"})"), json::parse(R"({"ok":true,"quit":true})"));
    EXPECT_EQ(quitCalls, 1);
    EXPECT_TRUE(driver.quit());
    // After quit the driver still answers, but it refuses the command instead of running a frame.
    EXPECT_EQ(Ask(R"({"cmd":"frames","n":1})")["error"], "the game has quit");
}

TEST_F(DriverTest, AGameThatQuitsStopsTheStepAtThatFrame) {
    int quitCalls = 0;
    FrameCounter* counter = AddCounter();
    counter->quitAtUpdate = 10;
    counter->quitCalls = &quitCalls;
    // One second would be 120 frames; the component asks to quit during the tenth, and that frame
    // is still counted.
    json a = Ask(R"({"cmd":"step","seconds":1})");
    EXPECT_EQ(a["frame"], 10);
    EXPECT_EQ(a["quit"], true);
    EXPECT_EQ(quitCalls, 1);
    EXPECT_TRUE(driver.quit());
}

// Builds its own driver rather than using the fixture, since the stop check is passed in at
// construction and needs the counter to exist before it.
TEST(DriverStop, AStopRequestEndsTheStepAndTheSessionLikeQuit) {
    Engine engine;
    int quitCalls = 0;
    FrameCounter* counter = engine.CreateGameObject("Counter")->AddComponent<FrameCounter>();
    counter->quitCalls = &quitCalls;
    DriverOptions options;
    // Polled while the step runs, as the result shows: ten seconds would be 1200 frames, yet the
    // step ends at 5.
    options.stopRequested = [&] { return counter->updates >= 5; }; // a signal after frame 5
    Driver driver(engine, options);
    json a = json::parse(driver.Handle(R"({"cmd":"step","seconds":10})"));
    EXPECT_EQ(a["frame"], 5);
    EXPECT_EQ(a["quit"], true);
    EXPECT_EQ(quitCalls, 1);
    EXPECT_TRUE(driver.quit());
}

TEST_F(DriverTest, ServeAnswersEveryLineOfAStream) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // The second line is kMaxLineBytes + 1 spaces, one byte over the limit, and the third ends in
    // a carriage return. The blanks would be no JSON either, so the expected message shows that
    // length is what refuses them.
    std::string script = "{\"cmd\":\"frames\",\"n\":4}\n" + std::string(Driver::kMaxLineBytes + 1, ' ') +
                         "\nnot json\r\n{\"cmd\":\"scene\"}\n{\"cmd\":\"quit\"}\n{\"cmd\":\"frames\",\"n\":1}\n";
    // The whole script is written before anyone reads, so it must fit the socket's buffer or this
    // single thread would block here.
    ASSERT_EQ(write(fds[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    // Ends only the sending direction: the server side sees the end of input, while the answers
    // can still come back through fds[1].
    shutdown(fds[1], SHUT_WR);
    LineStream stream(fds[0], fds[0], Driver::kMaxLineBytes);
    driver.Serve(stream, /*fromSocket=*/false);
    // Closing the server's end lets the reading loop below reach End instead of waiting for more
    // answers.
    close(fds[0]);

    LineStream answers(fds[1], -1, Driver::kMaxLineBytes);
    std::vector<json> got;
    std::string line;
    for (LineStream::Read r; (r = answers.ReadLine(line)) != LineStream::Read::End;)
        if (r == LineStream::Read::Line)
            got.push_back(json::parse(line));
    close(fds[1]);
    ASSERT_EQ(got.size(), 5u); // nothing is read after quit
    EXPECT_EQ(got[0]["frame"], 4);
    EXPECT_EQ(got[1]["error"], "line longer than 65536 bytes; it was skipped");
    EXPECT_EQ(got[2]["ok"], false);
    EXPECT_EQ(got[3]["scenes"], json::parse(R"(["Untitled"])"));
    EXPECT_EQ(got[4]["quit"], true);
}

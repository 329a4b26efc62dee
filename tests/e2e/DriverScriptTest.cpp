// Plays the built `boxfire --headless --driver` from a script, as a QA script or a CI
// job would: requests on its standard input (or a TCP port), answers read back.
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sstream>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriverProcess.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDir.h"

using namespace bf;
using bf::test::DriverProcess;
using bf::test::ReadLine;
using bf::test::WriteAll;
using nlohmann::json;

namespace {

// Each test starts the built game through DriverProcess and sees it only from outside: answers,
// log text, exit code and the files left behind. The fixture gives a test its own temporary
// directory, so a profile starts absent and money reads 5000. Ask covers ordinary requests,
// Exchange raw lines that need not be JSON, and WriteAll with ReadLine the TCP sockets. A test
// ends the game by a quit request, closed input or a signal, and then Wait must return 0. profile
// is built from dir, so dir has to stay declared first.
class DriverScript : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string profile = dir / "profile.db";
};

} // namespace

TEST_F(DriverScript, PlaysTheMainMenuAndQuitsLikeTheGame) {
    DriverProcess game(dir, {"--profile", profile, "--seed", "7", "--scene", "MainMenu"});
    ASSERT_TRUE(game.started());

    EXPECT_EQ(game.Ask({{"cmd", "scene"}}), json::parse(R"({"ok":true,"scenes":["MainMenu"]})"));
    json step = game.Ask({{"cmd", "step"}, {"seconds", 0.5}});
    // Half a second makes 60 frames, so a frame lasts 1/120 s when no --frame-time is passed.
    EXPECT_EQ(step["frame"], 60) << step;
    EXPECT_NEAR(step["time"].get<double>(), 0.5, 1e-5);
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "Money"}, {"kind", "int"}})["value"], 5000);
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "TypeGame"}, {"kind", "string"}})["value"], "BattleRoyale");
    json money = game.Ask({{"cmd", "ui"}, {"path", "Canvas/Header/Money/MoneyText"}});
    EXPECT_EQ(money["text"], "5000") << money;
    // Once the second of fade-in is over, the first launch's name panel is closed and a
    // mode chosen, each by a tap that the next frame delivers.
    game.Ask({{"cmd", "step"}, {"seconds", 0.6}});
    // 0.5 s and 0.6 s have been stepped by now, 1.1 s in all.
    json closed = game.Ask({{"cmd", "tap"}, {"path", "Canvas/NamePlayerPanel/Box/CloseButton"}});
    EXPECT_EQ(closed["hit"], true) << closed;
    game.Ask({{"cmd", "frames"}, {"n", 1}});
    json chosen = game.Ask({{"cmd", "tap"}, {"path", "Canvas/HomePage/DeathmatchButton"}});
    EXPECT_EQ(chosen["hit"], true) << chosen;
    game.Ask({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(game.Ask({{"cmd", "pref"}, {"key", "TypeGame"}, {"kind", "string"}})["value"], "Deathmatch");
    EXPECT_EQ(game.Ask({{"cmd", "ui"}, {"path", "Canvas/HomePage/DeathmatchButton/#0"}})["active"], true);
    EXPECT_EQ(game.Ask({{"cmd", "setpref"}, {"key", "Money"}, {"kind", "int"}, {"value", 1234}})["value"], 1234);
    json menu = game.Ask({{"cmd", "ui"}, {"path", "MainMenu"}});
    EXPECT_EQ(menu["active"], true) << menu;
    EXPECT_EQ(game.Ask({{"cmd", "ui"}, {"path", "MainMenu/Shop"}})["error"],
              "ui: 'MainMenu/Shop': 'MainMenu' has no child named 'Shop'");

    EXPECT_EQ(game.Ask({{"cmd", "quit"}}), json::parse(R"({"ok":true,"quit":true})"));
    EXPECT_EQ(game.Wait(), 0) << game.Log();
    // The store is opened only after Wait has seen the process end, so these values come from the
    // file it left: 1234 from setpref and Deathmatch from the tap.
    EXPECT_EQ(KeyValueStore(profile).GetInt("Money"), 1234);
    EXPECT_EQ(KeyValueStore(profile).GetString("TypeGame"), "Deathmatch");
}

TEST_F(DriverScript, BadInputIsAnsweredAndTheGameGoesOn) {
    DriverProcess game(dir, {"--profile", profile, "--scene", "MainMenu"});
    ASSERT_TRUE(game.started());
    struct Case {
        std::string line;
        const char* error;
    };
    // The last case is well-formed JSON with a known command, so only its length can get it
    // refused. Exchange reads exactly one line, so a second answer to one bad line would be taken
    // as the answer to the next case.
    const Case cases[] = {
        {"step 1", "not JSON"},
        {R"({"cmd":"dance"})", "unknown command 'dance'"},
        {R"({"cmd":"frames"})", "frames: missing field 'n'"},
        {R"({"cmd":"step","seconds":"soon"})", "step: field 'seconds' must be a number, got string"},
        {std::string(200000, 'x'), "line longer than 65536 bytes"},
        {"{\"cmd\":\"scene\",\"pad\":\"" + std::string(70000, ' ') + "\"}", "line longer than"},
    };
    for (const Case& c : cases) {
        json a = json::parse(game.Exchange(c.line), nullptr, false);
        ASSERT_TRUE(a.is_object()) << c.line.substr(0, 40) << "\n" << game.Log();
        EXPECT_EQ(a["ok"], false);
        // Matched as a substring, because some entries hold just the start of the message.
        EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << a;
    }
    // Frame 3 after asking for three frames shows that none of the refused lines advanced the
    // game.
    EXPECT_EQ(game.Ask({{"cmd", "frames"}, {"n", 3}})["frame"], 3);
    // The end of the script's input quits the game the way the application does.
    game.CloseInput();
    // The parent holds the only write end of the pipe, which is close-on-exec, so closing it gives
    // the child end of file.
    EXPECT_EQ(game.Wait(), 0) << game.Log();
}

TEST_F(DriverScript, ASignalWhileWaitingForTheScriptQuitsCleanly) {
    DriverProcess game(dir, {"--profile", profile, "--scene", "MainMenu"});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Ask({{"cmd", "frames"}, {"n", 1}})["frame"], 1); // now waiting for the next line
    game.Signal(SIGTERM);
    // Wait returns -1 for a process killed by a signal, so 0 means that SIGTERM was handled. The
    // answered request before it ensures that the driver was already up when the signal came.
    EXPECT_EQ(game.Wait(), 0) << game.Log();
    EXPECT_NE(game.Log().find("driver: asked to stop; quitting"), std::string::npos) << game.Log();
}

TEST_F(DriverScript, ScreenshotsNeedARenderer) {
    std::string shot = dir / "shot.png";
    {
        // The inner scope matters: the destructor kills and reaps this process before the windowed
        // one opens the same profile and truncates the same driver.log.
        DriverProcess headless(dir, {"--profile", profile, "--scene", "MainMenu"});
        ASSERT_TRUE(headless.started());
        std::string error = headless.Ask({{"cmd", "screenshot"}, {"file", shot}})["error"];
        EXPECT_EQ(error.rfind("screenshot: no renderer is running", 0), 0u) << error;
    }
    // This changes the test's own environment, which the child copies when spawned, so it has to
    // come before the constructor. Variables that are already set keep their values.
    test::PrepareWindowedRun();
    DriverProcess windowed(dir, {"--profile", profile, "--scene", "MainMenu"}, false);
    ASSERT_TRUE(windowed.started());
    EXPECT_EQ(windowed.Ask({{"cmd", "frames"}, {"n", 2}})["frame"], 2);
    json a = windowed.Ask({{"cmd", "screenshot"}, {"file", shot}});
    if (a.value("error", "").find("no renderer") != std::string::npos)
        GTEST_SKIP() << "no display and no EGL here: " << windowed.Log();
    EXPECT_EQ(a, (json{{"ok", true}, {"file", shot}})) << windowed.Log();
    // The PNG's header: its signature, then the width and height of the window.
    std::ifstream png(shot, std::ios::binary);
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then two 4-byte numbers at 16 and 20. Zero filling makes a missing or short file fail the
    // checks below.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // PNG stores numbers with the high byte first: 1280 is 00 00 05 00, and 5 << 8 gives 1280.
    auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 720);
    EXPECT_EQ(windowed.Ask({{"cmd", "quit"}})["quit"], true);
    EXPECT_EQ(windowed.Wait(), 0) << windowed.Log();
}

TEST_F(DriverScript, ServesOneTcpClientAfterAnotherOnLoopbackAndNoWebPage) {
    // The constructor puts --driver in front of these arguments, so the "0" directly follows it.
    // The port actually used is then read from the log.
    DriverProcess game(dir, {"0", "--profile", profile, "--scene", "MainMenu"});
    ASSERT_TRUE(game.started());
    // The match holds iterators into log, not copies. log must outlive port and stay unchanged
    // after the successful search, since port[1] is still read on every connect.
    std::smatch port;
    std::string log;
    // The log is reread every 10 ms for at least 30 s; a failed search leaves port empty, which
    // the assertion after the loop reports.
    for (int i = 0; i < 3000; ++i) {
        log = game.Log();
        if (std::regex_search(log, port, std::regex(R"(listening on 127\.0\.0\.1:(\d+))")))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(port.empty()) << log;
    // The kernel's table of listening sockets: the port is bound to 127.0.0.1 alone.
    std::ifstream table("/proc/net/tcp");
    char portHex[8];
    // The table writes ports as four upper-case hex digits, so 40001 is looked for as ":9C41".
    std::snprintf(portHex, sizeof portHex, ":%04X", std::stoi(port[1].str()));
    std::vector<std::string> bound;
    for (std::string row; std::getline(table, row);) {
        std::istringstream fields(row);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.ends_with(portHex)) // 0A: listening
            bound.push_back(local.substr(0, local.find(':')));
    }
    EXPECT_EQ(bound, std::vector<std::string>{"0100007F"});

    // Opens a new connection per call; the caller closes the descriptor.
    auto connectClient = [&] {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(std::stoi(port[1].str())));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    };
    std::string buffer;
    int first = connectClient();
    ASSERT_TRUE(WriteAll(first, "{\"cmd\":\"frames\",\"n\":2}\n"));
    EXPECT_EQ(json::parse(ReadLine(first, buffer))["frame"], 2);
    close(first);

    // A web page's POST to the port: its JSON body follows the request's headers.
    int page = connectClient();
    // Bytes left from the previous connection must not be read as an answer on this one.
    buffer.clear();
    ASSERT_TRUE(WriteAll(page, "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n\r\n"
                               "{\"cmd\":\"setpref\",\"key\":\"Money\",\"kind\":\"int\",\"value\":999999}\n"));
    EXPECT_EQ(ReadLine(page, buffer), "") << "closed unanswered";
    close(page);

    int second = connectClient();
    buffer.clear();
    ASSERT_TRUE(WriteAll(second, "{\"cmd\":\"pref\",\"key\":\"Money\",\"kind\":\"int\"}\n"));
    EXPECT_EQ(json::parse(ReadLine(second, buffer))["value"], 5000) << "nothing the page sent ran";
    // Two requests travel in one write and must be answered in order. ReadLine may receive both
    // answers at once and keeps the second in buffer, so the same buffer has to serve both reads.
    ASSERT_TRUE(WriteAll(second, "{\"id\":1,\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"quit\"}\n"));
    json a = json::parse(ReadLine(second, buffer));
    EXPECT_EQ(a["id"], 1);
    // 2 frames from the first client and 1 from this one make 3: the count belongs to the game,
    // not to the connection.
    EXPECT_EQ(a["frame"], 3) << "the game went on where the first client left it";
    EXPECT_EQ(json::parse(ReadLine(second, buffer))["quit"], true);
    close(second);
    EXPECT_EQ(game.Wait(), 0) << game.Log();
}

// Runs the built `boxfire` as a player or a script would, and reads the profile it left.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "support/TempDir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using namespace bf;
namespace fs = std::filesystem;

namespace {

// code is the exit status when exited is true and otherwise the signal number. It stays at -1 when
// the program never started or could not be waited for.
struct Exit {
    bool exited = false; // else killed by a signal
    int code = -1;
    std::string log; // standard output and error
};

// Owns one child process. The constructor starts it, Wait collects its end and its log, and the
// destructor kills and reaps it if Wait was not called, so a test that stops early leaves no game
// running.
class Boxfire {
public:
    // Starts boxfire (or `exe`) with `args`; `env` entries ("NAME=value") replace or add
    // variables.
    Boxfire(const test::TempDir& dir, std::vector<std::string> args, std::vector<std::string> env = {},
            std::string exe = BOXFIRE_EXE)
        : logPath_(dir / "boxfire.log") {
        std::vector<std::string> vars = env;
        for (char** e = environ; *e; ++e) {
            std::string var(*e);
            std::string name = var.substr(0, var.find('='));
            bool replaced = false;
            for (auto& v : env)
                replaced = replaced || v.starts_with(name + "=");
            // A BOXFIRE_PROFILE from the shell that runs the tests is dropped, or the game could
            // open a profile outside the temporary directory. A test that wants the variable
            // passes it in env.
            if (!replaced && name != "BOXFIRE_PROFILE")
                vars.push_back(var);
        }
        args.insert(args.begin(), exe);
        // These hold pointers into the strings of args and vars, so both lists must be complete by
        // now: a later insertion could move the strings.
        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error shares the descriptor of standard output and thus its file position, so
        // neither stream overwrites the other's text.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        int rc = posix_spawn(&pid_, exe.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0)
            pid_ = -1;
    }
    ~Boxfire() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    // Call it only after a successful start and before Wait: with pid_ at -1, kill addresses every
    // process the caller may signal.
    void Signal(int signal) const { kill(pid_, signal); }

    // A game still running after `limit` is killed (and reads as killed by SIGKILL).
    Exit Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        Exit e;
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + limit;
        pid_t done = 0;
        // Polls instead of blocking, so that the deadline can be checked. After the SIGKILL the
        // loop goes on until the process has been reaped, and the status then shows the signal.
        while (pid_ > 0 && (done = waitpid(pid_, &status, WNOHANG)) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                kill(pid_, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (pid_ > 0 && done == pid_) {
            e.exited = WIFEXITED(status);
            e.code = e.exited ? WEXITSTATUS(status) : WTERMSIG(status);
        }
        // The process has been reaped and its number may be given to another one, so the
        // destructor must not signal it.
        pid_ = -1;
        // Read only once the process has ended, when its output is complete.
        std::ifstream in(logPath_);
        e.log.assign(std::istreambuf_iterator<char>(in), {});
        return e;
    }

private:
    std::string logPath_;
    pid_t pid_ = -1;
};

Exit RunToEnd(const test::TempDir& dir, std::vector<std::string> args, std::vector<std::string> env = {}) {
    Boxfire game(dir, std::move(args), std::move(env));
    EXPECT_TRUE(game.started());
    return game.Wait();
}

// Waits, boundedly, until the file exists.
bool Appears(const std::string& path) {
    // At most 1000 waits of 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BoxfireRun : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir, so it must be declared after it.
    std::string profile = dir / "profile.db";
};

} // namespace

TEST_F(BoxfireRun, TheFirstRunStoresTheDefaultsAndTheNextKeepsWhatThePlayerChanged) {
    Exit first = RunToEnd(dir, {"--headless", "--frames", "30", "--profile", profile, "--seed", "7", "--scene", "MainMenu"});
    ASSERT_TRUE(first.exited && first.code == 0) << first.log;
    EXPECT_TRUE(Contains(first.log, "stopped after 30 frames")) << first.log;
    {
        // The inner block closes this store before the second run opens the same file.
        KeyValueStore store(profile);
        EXPECT_EQ(store.GetInt("Money"), 5000);
        EXPECT_EQ(store.GetInt("Gem"), 25);
        EXPECT_EQ(store.GetInt("Elo"), 1000);
        EXPECT_EQ(store.GetString("TypeGame"), "BattleRoyale");
        EXPECT_EQ(store.GetInt("SubWeapon"), 9);
        EXPECT_EQ(store.GetString("WeaponIsOwned9"), "OK");
        EXPECT_EQ(store.GetFloat("CurrentAimX"), -77.69995f) << "exact through the file";
        EXPECT_EQ(store.GetFloat("DamageMin13"), 180.0f);
        EXPECT_EQ(store.GetInt("ProgressWeapon111"), 200);
        store.SetInt("Money", 1234);
        store.SetString("TypeGame", "Deathmatch");
        // A price the player could not have set: the second run must put the catalogue's value
        // back, while the changed money and game type stay.
        store.SetInt("WeaponPrice4", 1);
    }

    // Without --headless the game opens a window (off screen when there is no display) or
    // says why it cannot, and runs all the same.
    Exit second = RunToEnd(dir, {"--frames", "30", "--profile", profile, "--scene", "MainMenu"});
    ASSERT_TRUE(second.exited && second.code == 0) << second.log;
    EXPECT_TRUE(Contains(second.log, "window 1280x720") || Contains(second.log, "without a picture"))
        << second.log;
    KeyValueStore store(profile);
    EXPECT_EQ(store.GetInt("Money"), 1234);
    EXPECT_EQ(store.GetString("TypeGame"), "Deathmatch");
    EXPECT_EQ(store.GetInt("Gem"), 25);
    EXPECT_EQ(store.GetInt("WeaponPrice4"), 40000) << "the catalogue is rewritten at every start";
}

// Without --scene the game opens on the logo, which hands over to the menu after six
// seconds (720 frames of 1/120 s); only the menu writes the profile's defaults.
TEST_F(BoxfireRun, StartsAtTheLogoAndReachesTheMenuAfterSixSeconds) {
    // 700 frames are about 5.8 seconds, just short of the change to the menu; the 740 of the next
    // run are about 6.2, just past it.
    Exit logo = RunToEnd(dir, {"--headless", "--frames", "700", "--profile", profile});
    ASSERT_TRUE(logo.exited && logo.code == 0) << logo.log;
    EXPECT_FALSE(KeyValueStore(profile).HasInt("Money")) << "the menu never started";
    Exit menu = RunToEnd(dir, {"--headless", "--frames", "740", "--profile", profile});
    ASSERT_TRUE(menu.exited && menu.code == 0) << menu.log;
    EXPECT_EQ(KeyValueStore(profile).GetInt("Money"), 5000);
}

class QuitSignal : public BoxfireRun, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignal, QuitsCleanlyAndClosesTheProfile) {
    Boxfire game(dir, {"--headless", "--profile", profile, "--scene", "MainMenu"});
    ASSERT_TRUE(game.started());
    // The -wal file is SQLite's write-ahead log beside an open database. Its appearance shows that
    // the game has opened the profile, so the signal meets a game with something to close.
    ASSERT_TRUE(Appears(profile + "-wal")) << "the game never opened its profile";
    game.Signal(GetParam());
    Exit e = game.Wait();
    ASSERT_TRUE(e.exited) << "killed by signal " << e.code << "\n" << e.log;
    EXPECT_EQ(e.code, 0) << e.log;
    EXPECT_TRUE(Contains(e.log, "quit on")) << e.log;
    EXPECT_FALSE(fs::exists(profile + "-wal")) << "closing the store folds its log into the file";
    EXPECT_EQ(KeyValueStore(profile).GetInt("Money"), 5000);
}

// The generator names the cases INT and TERM after the signals; sigabbrev_np is a glibc function.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(BoxfireRun, TheProfileComesFromTheFlagElseTheEnvironment) {
    std::string fromEnv = dir / "env/profile.db";
    // The profile is placed in a subdirectory that nothing in this test creates.
    Exit e = RunToEnd(dir, {"--headless", "--frames", "1", "--scene", "MainMenu"}, {"BOXFIRE_PROFILE=" + fromEnv});
    ASSERT_TRUE(e.exited && e.code == 0) << e.log;
    EXPECT_EQ(KeyValueStore(fromEnv).GetInt("Money"), 5000);

    std::string fromFlag = dir / "flag.db";
    std::string unused = dir / "unused.db";
    e = RunToEnd(dir, {"--headless", "--frames", "1", "--profile", fromFlag, "--scene", "MainMenu"},
                 {"BOXFIRE_PROFILE=" + unused});
    ASSERT_TRUE(e.exited && e.code == 0) << e.log;
    EXPECT_EQ(KeyValueStore(fromFlag).GetInt("Money"), 5000);
    // The flag wins outright: the file named by the environment is not even created.
    EXPECT_FALSE(fs::exists(unused));
}

// Every refusal exits with the one status for bad flags, before the profile exists.
TEST_F(BoxfireRun, BadFlagsAreRefusedWithAMessageBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "many"}, "--frames"},
        {{"--frames", "9223372036854775807"}, "--frames"}, // would never finish
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time", "nan", "--frames", "5"}, "--frame-time"}, // time would never advance
        {{"--frame-time", "inf"}, "--frame-time"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--seed", "-1"}, "--seed"},
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--server", "nowhere:port"}, "--server"},
        {{"--no-such-flag"}, "--no-such-flag"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Added after the flags under test, so that a game which wrongly accepted them would run
        // without a window and leave its profile in the temporary directory.
        args.insert(args.end(), {"--headless", "--profile", profile});
        // Most cases set no frame count, so a game that accepted the flag would run on; the limit
        // then kills it, and it reads as SIGKILL instead of status 2.
        Exit e = Boxfire(dir, args).Wait(std::chrono::seconds(20)); // a refusal is at once
        EXPECT_TRUE(e.exited && e.code == 2) << c.args[0] << " " << c.args.back() << " exits " << e.code << "\n" << e.log;
        EXPECT_TRUE(Contains(e.log, c.mentions)) << c.args[0] << "\n" << e.log;
        EXPECT_FALSE(fs::exists(profile)) << c.args[0] << " " << c.args.back() << " created the profile";
    }
}

// scripts/run on a machine without a display says how to see the game rather than
// building and opening a window nobody sees; it stops before installing or building.
TEST_F(BoxfireRun, TheRunScriptWithoutADisplaySaysHowToSeeTheGame) {
    const std::string script = std::string(BOXFIRE_SOURCE_DIR) + "/scripts/run";
    // Empty values replace whatever display the test machine has. The script runs in place of the
    // game, and the short limit also catches one that went on to build.
    Exit e = Boxfire(dir, {}, {"DISPLAY=", "WAYLAND_DISPLAY="}, script).Wait(std::chrono::seconds(20));
    EXPECT_TRUE(e.exited && e.code == 1) << e.code << "\n" << e.log;
    EXPECT_TRUE(Contains(e.log, "no display")) << e.log;
    EXPECT_TRUE(Contains(e.log, "Xvfb")) << e.log;
    EXPECT_TRUE(Contains(e.log, "--headless")) << e.log;
}

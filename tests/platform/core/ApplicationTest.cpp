// The application facade: quitting, the frame-rate target, the version, and opening
// links, which only ever hands a plain http(s) URL to the opener.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

TEST(Application, QuitIsARequestTheMainLoopReads) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    Application::Quit();
    EXPECT_TRUE(engine.quitRequested());

    // Shutting down from inside a frame would free the objects running it: it becomes a
    // quit request, and the objects live on to the real shutdown.
    Engine other;
    Ref<GameObject> go(other.CreateGameObject("go"));
    // Calls Shutdown from its own Update, the case in which destroying at once would pull the
    // object out from under the running hook.
    struct Quitter : Component {
        void Update() override { engine().Shutdown(); }
    };
    go->AddComponent<Quitter>();
    other.Frame(0.02f);
    EXPECT_TRUE(other.quitRequested());
    EXPECT_TRUE(go);
    // Outside a frame nothing is running, so the same call now destroys the objects and the weak
    // reference turns null.
    other.Shutdown();
    EXPECT_FALSE(go);
}

// Both classes are views of one value: 120 by default, and a change made through either is seen
// through the other.
TEST(Application, TargetFrameRateIsTheClocksTarget) {
    Engine engine;
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_EQ(Time::targetFrameRate(), 120);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST(Application, VersionIsTheProjectVersion) {
    // regex_match has to cover the whole string, so a prefix or suffix such as "v1.2.3" or
    // "1.2.3-dev" would fail.
    EXPECT_TRUE(std::regex_match(std::string(Application::version()), std::regex(R"(\d+\.\d+\.\d+)")))
        << Application::version();
}

TEST(Application, OpenURLPassesOnlyPlainWebLinks) {
    Engine engine;
    std::vector<std::string> opened;
    // Recording instead of launching keeps the test from opening a browser and shows exactly which
    // string would be handed over.
    engine.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case and a host has to follow it. A percent sign
    // needs two hex digits, so %20 passes and %zz does not. Spaces, control characters, quotes,
    // shell punctuation and raw non-ASCII bytes are refused wherever they stand.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.boxfire.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a/b#top", true},
        {"https://example.com/search?q=block%20shooter&page=2", false}, // & separates shell commands
        {"https://example.com/search?q=block%20shooter", true},
        {"https://example.com:8443/path_with-marks.~!*+,=@", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.boxfire.game", false},
        {"-https://example.com", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\nb", false},
        {"https://example.com/;reboot", false},
        {"https://example.com/$(id)", false},
        {"https://example.com/`id`", false},
        {"https://example.com/a|b", false},
        {"https://example.com/a>b", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/it's", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/%zz", false},
        {"https://example.com/caf\xc3\xa9", false},
        {"", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        // An accepted link arrives once and unaltered, with not even the case of its scheme
        // normalised. A refused one must not reach the opener.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        // The warning appears exactly when the link is refused, so a caller that ignores the
        // result still leaves a trace in the log.
        EXPECT_EQ(log.Text().find("OpenURL refused") != std::string::npos, !c.opens) << c.url;
    }
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Remembers the earlier value before overwriting it. An empty optional means the variable was
    // not set at all, which the destructor restores by unsetting it, not by setting an empty
    // string.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not copied, so the name has to outlive this object; the uses here pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Application, OpenURLHandsTheLinkToTheDesktopOpenerAsOneArgument) {
    // A stand-in opener that writes down how many arguments it got and the first one.
    TempDir dir;
    std::string report = dir / "opened.txt";
    {
        // The enclosing block closes the stream, so the script is fully written and no longer open
        // for writing when it is run.
        std::ofstream script(dir / "xdg-open");
        // The report is written under a temporary name and then renamed, so the loop that waits
        // for the file cannot find it half written.
        script << "#!/bin/sh\n"
                  "printf '%s\\n' \"$#\" \"$1\" > \"$OPENED.part\" && mv \"$OPENED.part\" \"$OPENED\"\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // The temporary directory comes first so that this xdg-open wins the lookup. The old PATH
    // stays behind it because the script itself still needs mv.
    ScopedEnv path("PATH", dir.path().string() + ":" + std::getenv("PATH"));
    ScopedEnv opened("OPENED", report);

    Engine engine{EngineOptions{.headless = false}};
    // The characters ? * and # mean something to a shell. Arriving as one unchanged argument shows
    // that the link was not put through shell expansion.
    const std::string url = "https://example.com/a?b=c*d#e";
    ASSERT_TRUE(engine.OpenURL(url));
    // The opener runs on its own; give it a few seconds to write its report.
    for (int i = 0; i < 500 && !std::filesystem::exists(report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the report never appeared, nothing is read and the comparison with the expected text
    // fails.
    std::ifstream in(report);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
}

} // namespace
} // namespace bf::test

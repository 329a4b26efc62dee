#pragma once
#include <string_view>

namespace bf {

// The current engine's application, read the way gameplay code reads it.
class Application {
public:
    // Asks the main loop to end after this frame; OnApplicationQuit follows at shutdown.
    static void Quit();
    // Hands an http(s) link to the desktop's opener without a shell; anything else is
    // refused with a log line. Returns whether the link was handed on.
    static bool OpenURL(std::string_view url);
    static int targetFrameRate();          // frames per second; 0 or less: no cap
    static void SetTargetFrameRate(int fps);
    static std::string_view version();     // the project version, "major.minor.patch"
};

} // namespace bf

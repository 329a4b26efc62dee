#pragma once
#include <string>
#include <string_view>

namespace bf {

// The six store operations as gameplay calls them, on the current engine's profile.
// An engine without a store gets an in-memory one on first use.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // If the guard flag is empty: run `write`, then set the guard to "OK".
    template <class Fn>
    static void Once(std::string_view guard, Fn&& write) {
        if (GetString(guard).empty()) {
            write();
            SetString(guard, "OK");
        }
    }
};

} // namespace bf

#pragma once
#include <string>
#include <string_view>

namespace bf {

// The six store operations by stored key, on the current engine's profile; gameplay
// goes through the typed keys of profile/Prefs.h.
// An engine without a store gets an in-memory one on first use.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
};

} // namespace bf

#pragma once
// The profile as gameplay reads and writes it: through the typed keys of ProfileKeys.h,
// on the current engine's store (PlayerPrefs underneath, which the driver and the tests
// use with stored strings).
//
//     Prefs::Set(key::Money, Prefs::Get(key::Money) - price);
//     if (!Prefs::Get(key::WeaponIsOwned[id])) ...
//     Prefs::Once(*key::Money.guard, [] { Prefs::Set(key::Money, 5000); });
//
// A write takes exactly the key's value type: Set(key::ScaleRender, 0.65) does not
// compile (0.65f does), nor Set(key::Money, 1.5f).
#include <concepts>
#include <string>
#include <string_view>

#include "platform/store/PlayerPrefs.h"
#include "profile/ProfileKeys.h"

namespace bf {

class Prefs {
public:
    static int Get(const key::Int& k) { return PlayerPrefs::GetInt(k.view()); }
    static float Get(const key::Float& k) { return PlayerPrefs::GetFloat(k.view()); }
    static std::string Get(const key::String& k) { return PlayerPrefs::GetString(k.view()); }
    // Only "OK" is yes.
    static bool Get(const key::Flag& k) { return PlayerPrefs::GetString(k.view()) == "OK"; }

    static void Set(const key::Int& k, std::same_as<int> auto value) { PlayerPrefs::SetInt(k.view(), value); }
    static void Set(const key::Float& k, std::same_as<float> auto value) { PlayerPrefs::SetFloat(k.view(), value); }
    static void Set(const key::String& k, std::string_view value) { PlayerPrefs::SetString(k.view(), value); }
    // Writes "OK" or the empty string.
    static void Set(const key::Flag& k, std::same_as<bool> auto value) {
        PlayerPrefs::SetString(k.view(), value ? "OK" : "");
    }

    // If the guard is not yet "OK": run `write`, then set the guard.
    template <class Fn>
    static void Once(const key::Flag& guard, Fn&& write) {
        if (!Get(guard)) {
            write();
            Set(guard, true);
        }
    }
};

} // namespace bf

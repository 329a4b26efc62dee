#pragma once
// Indexed profile keys spelled out as the store holds them, for tests that check the
// stored strings: a base name followed by decimal numbers with no separator.
//
//     ProfileKey("LevelWeapon", 3)         -> "LevelWeapon3"
//     ProfileKey("ProgressWeapon", 1, 10)  -> "ProgressWeapon110"
//     ProfileKey("ProgressWeapon", 11, 1)  -> "ProgressWeapon111"
#include <string>
#include <string_view>

namespace bf {

inline std::string ProfileKey(std::string_view base, int id) {
    std::string key(base);
    key += std::to_string(id);
    return key;
}

inline std::string ProfileKey(std::string_view base, int id, int level) {
    std::string key = ProfileKey(base, id);
    key += std::to_string(level);
    return key;
}

} // namespace bf

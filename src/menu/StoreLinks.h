/*
 * Holds the store addresses as compile-time constants: one for the game's own details and a fixed
 * table of 40 for the other games. Nothing here opens a link; callers take a view by name or by
 * table index.
 */
#pragma once
// The store links the menu opens. Placeholders on our own domain until the publisher
// sets the real listings: the game's details page (rate prompt) and the 40 other games
// of the more-games page, one button each.
#include <array>
#include <string_view>

namespace bf {

// Has static constants only, so no instance is needed. The views point at string literals, which
// live as long as the program, so a view may be copied and kept without owning the text.
struct StoreLinks {
    static constexpr std::string_view kOwnDetails = "https://store.boxfire.example/details/boxfire";
    // Indexes start at 0 while the names count from 1: index 0 is game01 and index 39 is game40,
    // so inserting or moving an entry changes what the later indexes mean. A 41st entry would not
    // compile, but removing one without changing the size leaves an empty view at the end and
    // raises no error.
    static constexpr std::array<std::string_view, 40> kOtherGames = {
        "https://store.boxfire.example/details/game01", "https://store.boxfire.example/details/game02",
        "https://store.boxfire.example/details/game03", "https://store.boxfire.example/details/game04",
        "https://store.boxfire.example/details/game05", "https://store.boxfire.example/details/game06",
        "https://store.boxfire.example/details/game07", "https://store.boxfire.example/details/game08",
        "https://store.boxfire.example/details/game09", "https://store.boxfire.example/details/game10",
        "https://store.boxfire.example/details/game11", "https://store.boxfire.example/details/game12",
        "https://store.boxfire.example/details/game13", "https://store.boxfire.example/details/game14",
        "https://store.boxfire.example/details/game15", "https://store.boxfire.example/details/game16",
        "https://store.boxfire.example/details/game17", "https://store.boxfire.example/details/game18",
        "https://store.boxfire.example/details/game19", "https://store.boxfire.example/details/game20",
        "https://store.boxfire.example/details/game21", "https://store.boxfire.example/details/game22",
        "https://store.boxfire.example/details/game23", "https://store.boxfire.example/details/game24",
        "https://store.boxfire.example/details/game25", "https://store.boxfire.example/details/game26",
        "https://store.boxfire.example/details/game27", "https://store.boxfire.example/details/game28",
        "https://store.boxfire.example/details/game29", "https://store.boxfire.example/details/game30",
        "https://store.boxfire.example/details/game31", "https://store.boxfire.example/details/game32",
        "https://store.boxfire.example/details/game33", "https://store.boxfire.example/details/game34",
        "https://store.boxfire.example/details/game35", "https://store.boxfire.example/details/game36",
        "https://store.boxfire.example/details/game37", "https://store.boxfire.example/details/game38",
        "https://store.boxfire.example/details/game39", "https://store.boxfire.example/details/game40",
    };
};

} // namespace bf

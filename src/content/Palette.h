#pragma once
// A palette: named colours ("slots") that models paint their parts with, so that a skin,
// a map theme or a weapon category is a palette swap. Three to five main colours and
// one accent keep a look readable.
//
//     { "colors": { "ground": "#c9b68f", "wall": "#8f7f66", "cover": "#5e6b4f",
//                   "trim": "#3b3a36", "flag": "#e0452b" },
//       "accent": "flag" }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/JsonReader.h"
#include "platform/core/Math.h"

namespace bf {

struct Palette {
    std::string name;
    std::vector<std::pair<std::string, Color>> colors; // file order
    std::string accent;                                 // one of the colours

    const Color* Find(std::string_view slot) const {
        for (const auto& [n, c] : colors)
            if (n == slot)
                return &c;
        return nullptr;
    }
};

inline constexpr int kPaletteMinColors = 4; // three main colours and the accent
inline constexpr int kPaletteMaxColors = 6; // five main colours and the accent

// Reads a palette file's JSON; errors go to the reader.
Palette ReadPalette(JsonReader& reader, const JsonReader::At& root, std::string name);

} // namespace bf

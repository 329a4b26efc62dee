/*
 * Turns a palette's JSON into named colours plus an accent, reporting each problem to the reader
 * and still returning a palette, so callers must ask the reader whether it succeeded.
 */
#include "content/Palette.h"

#include <fmt/format.h>

namespace bf {

Palette ReadPalette(JsonReader& r, const JsonReader::At& root, std::string name) {
    Palette p;
    p.name = std::move(name);
    if (!r.Object(root, {"colors", "accent"}))
        return p;
    // A bad colour is reported but kept as white, so the count and the accent lookup below raise
    // no follow-up errors.
    for (auto& [slot, at] : r.Members(root, "colors", true)) {
        std::optional<Color> c = at.value->is_string() ? JsonReader::ParseColor(at.value->get<std::string>())
                                                       : std::nullopt;
        if (!c)
            r.Fail(at.path, "must be a colour written \"#rrggbb\" or \"#rrggbbaa\"");
        p.colors.emplace_back(slot, c.value_or(Color::White()));
    }
    // The accent counts too: three slots fail, four pass.
    int n = static_cast<int>(p.colors.size());
    if (n < kPaletteMinColors || n > kPaletteMaxColors)
        r.Fail(root.path + "/colors", fmt::format("holds {} colours; a palette has {} to {} (3 to 5 main and the accent)",
                                                  n, kPaletteMinColors, kPaletteMaxColors));
    p.accent = r.String(root, "accent");
    // An empty accent is skipped here.
    if (!p.accent.empty() && !p.Find(p.accent))
        r.Fail(root.path + "/accent", fmt::format("names '{}', which is not one of the colours", p.accent));
    return p;
}

} // namespace bf

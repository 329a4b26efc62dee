#pragma once
// The game's interface colours, shared by the logo, the menu, its settings and layout
// editor, the HUD, the result panels and the spawn map (content/MenuBuilder.h builds
// with them).
#include "platform/core/Math.h"

namespace bf::menukit {

// A dark blue ground, lighter plates, a warm accent for what is selected and for Play.
constexpr Color kGround{0.07f, 0.09f, 0.15f, 1};
constexpr Color kBar{0.11f, 0.14f, 0.22f, 1};
constexpr Color kPlate{0.18f, 0.23f, 0.34f, 1};
constexpr Color kAccent{1.0f, 0.66f, 0.16f, 1};
constexpr Color kPlay{0.26f, 0.74f, 0.38f, 1};
constexpr Color kDanger{0.86f, 0.30f, 0.28f, 1};
constexpr Color kText{0.95f, 0.96f, 1.0f, 1};
constexpr Color kMuted{0.62f, 0.68f, 0.80f, 1};
constexpr Color kDim{0, 0, 0, 0.65f};
constexpr Color kGemBlue{0.45f, 0.80f, 1.0f, 1};
constexpr Color kLogo{1.0f, 0.45f, 0.12f, 1}; // the game's name on the logo

} // namespace bf::menukit

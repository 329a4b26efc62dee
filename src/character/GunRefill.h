#pragma once
// How a supply prop refills a character's guns. The guns belong to the weapons module,
// which the offline module cannot depend on (the weapons hit its enemies and portals),
// so the weapons module installs the refill on each engine it registers its guns on.
#include <array>
#include <functional>

namespace bf {

class Engine;
class Player;

// Sets slot 1 and slot 2 up again from their stored levels, which fills them, and gives
// their weapon ids (-1 for an empty slot).
using GunRefill = std::function<std::array<int, 2>(Player&)>;
void SetGunRefill(Engine& engine, GunRefill refill);
// The installed refill; {-1, -1} and nothing done without one.
std::array<int, 2> RefillGuns(Player& player);

} // namespace bf

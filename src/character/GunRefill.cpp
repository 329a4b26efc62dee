/*
 * Keeps one refill function per engine in a static slot keyed by the address of refillKey; the
 * key's value 0 is not read.
 */
#include "character/GunRefill.h"

#include "character/Player.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {
const int refillKey = 0;
}

void SetGunRefill(Engine& engine, GunRefill refill) { engine.Static<GunRefill>(&refillKey) = std::move(refill); }

std::array<int, 2> RefillGuns(Player& player) {
    const GunRefill& refill = player.engine().Static<GunRefill>(&refillKey);
    return refill ? refill(player) : std::array<int, 2>{-1, -1};
}

} // namespace bf

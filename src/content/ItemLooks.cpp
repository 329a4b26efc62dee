/*
 * Keeps one drawing function and its cached result per engine: the first ItemLooksOf() draws, and
 * later calls return the same object until SetItemLooksSource() installs another function.
 */
#include "content/ItemLooks.h"

#include <optional>

#include "platform/core/Engine.h"

namespace bf {

namespace {
struct Looks {
    std::function<ItemLooks(Engine&)> draw;
    std::optional<ItemLooks> drawn;
};
// Only the address counts: it is the key of the engine's Looks slot.
const char kLooksKey = 0;
Looks& Of(Engine& engine) { return engine.Static<Looks>(&kLooksKey); }
} // namespace

void SetItemLooksSource(Engine& engine, std::function<ItemLooks(Engine&)> draw) {
    Looks& looks = Of(engine);
    looks.draw = std::move(draw);
    // This ends the life of the cached lists, so references from earlier ItemLooksOf() calls must
    // not be used afterwards.
    looks.drawn.reset();
}

const ItemLooks& ItemLooksOf(Engine& engine) {
    Looks& looks = Of(engine);
    if (!looks.drawn)
        looks.drawn = looks.draw ? looks.draw(engine) : ItemLooks{};
    return *looks.drawn;
}

} // namespace bf

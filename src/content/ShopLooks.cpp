/*
 * Keeps one set of shop pictures and names per engine: the installed function runs on the first
 * read, and later reads get the stored result.
 */
#include "content/ShopLooks.h"

#include <optional>

#include "platform/core/Engine.h"

namespace bf {

namespace {
struct Looks {
    std::function<ShopLooks(Engine&)> draw;
    std::optional<ShopLooks> drawn;
};
const char kLooksKey = 0;
Looks& Of(Engine& engine) { return engine.Static<Looks>(&kLooksKey); }
} // namespace

void SetShopLooksSource(Engine& engine, std::function<ShopLooks(Engine&)> draw) {
    Looks& looks = Of(engine);
    looks.draw = std::move(draw);
    // A result drawn by the previous source is dropped, and references to it die.
    looks.drawn.reset();
}

const ShopLooks& ShopLooksOf(Engine& engine) {
    Looks& looks = Of(engine);
    if (!looks.drawn)
        looks.drawn = looks.draw ? looks.draw(engine) : ShopLooks{};
    return *looks.drawn;
}

} // namespace bf

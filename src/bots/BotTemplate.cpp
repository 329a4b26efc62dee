#include "bots/BotTemplate.h"

#include "bots/AI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace bf {

namespace {

// The bot template's values, each with the reason it has it.
void SetTemplateValues(AI& ai) {
    // Replaced on the first frame: the master draws the level and sends it. Level1 is
    // what a copy shows until "SyncLevelAI" arrives.
    ai.level = AI::Level::Level1;
    ai.SetLevel(static_cast<int>(ai.level));
    // A fresh bot runs: its first goal (a gun, an enemy, home) is far away, and every
    // step that keeps it moving sets Runing anyway.
    ai.typeMove = AI::TypeMove::Runing;
    // Recomputed every frame before any search; Player is the answer with a loaded gun.
    ai.typeTarget = AI::TypeTarget::Player;
    // Not passive: a passive bot never chases past radiusPassive and walks home instead,
    // so once the zone stops shrinking two passive bots farther apart than that would
    // never meet and the battle royale would not end. A deathmatch forces false anyway.
    ai.isPassive = false;
    // The level's chase limit (set by SetLevel above, and again by every level change);
    // it only matters for a passive bot.
    // Fight: the battle royale recomputes it every frame from the zone, a deathmatch
    // forces it, and offline it is kept, so a bot that is not fleeing fights.
    ai.priorityHandle = AI::PriorityHandle::Priority2;
    // The first time a bot comes within attack range it centres its wandering on where
    // it stands, instead of on the world origin.
    ai.onceTimeRandomMove = true;
    // No wander point is due until the centre is set.
    ai.onceTimeDestination = false;
    // The standing timer starts empty, so the first wander point comes after a full
    // delayDestination of standing.
    ai.timeDestination = 0;
    // Once armed, a bot moves its home point 4 units toward the zone's centre, so that
    // with nothing to do it does not wait at a spawn point near the edge.
    ai.onceTimeFirstPosition = true;
}

} // namespace

void RegisterBotTemplate(Engine& engine) {
    engine.ExtendTemplate("Bot", [](GameObject& root) { SetTemplateValues(*root.AddComponent<AI>()); });
}

void RegisterBotFields() { FieldRegistry::Expose<AI>("AI"); }

} // namespace bf

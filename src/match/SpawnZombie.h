#pragma once
// One zombie spawner of an offline map root: how many zombies it produced and will
// produce in the level, and the bar over its marker that empties as it produces them.
// Its child 0 is the marker (a "Canvas" with the bar at #0/#0/#0), child 1 a portal and
// child 2 the spawn point.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class RectTransform;

class SpawnZombie : public Component {
public:
    static constexpr float kBarWidth = 1215;

    Ref<RectTransform> bar;
    float zombieSpawned = 0;
    float maxSize = 0;

    // On the first activation: binds the bar, makes its canvas take no touches and,
    // outside survival, draws it.
    void Start() override;
    // Bar width = 1215 x (1 - zombieSpawned / maxSize), clamped to 0..1215.
    void UpdateUI();

    static void Expose(FieldRegistry::Builder<SpawnZombie>& f);
};

} // namespace bf

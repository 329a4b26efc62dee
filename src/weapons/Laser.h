#pragma once
// Every gun's aim ray, cast straight ahead from its "Laser" point each frame with the
// bullet mask. For the local player it draws the laser line and, with automatic fire on
// in the settings, raises `isAutoFire` once the ray has rested 0.04 s on an enemy's body
// or head, a zombie or a portal. For a bot, on the master client online, it is the only
// way to fire: resting on an enemy character it passes on the brain's `isFire`. The gun
// reads `isAutoFire` every frame. The line of any other holder's gun is hidden.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace bf {

class Enemy;
class LineRenderer;
class Player;

class Laser : public Component {
public:
    static constexpr float kSettle = 0.04f;      // seconds on a target before firing
    static constexpr float kOpenLength = 5000;   // the line's length when the ray hits nothing

    Ref<Player> player;
    Ref<LineRenderer> lr;
    bool isAutoFire = false;
    float timeAutoFire = 0;
    RaycastHit hit;
    Ref<Player> handle;
    Ref<Enemy> enemyHandle;
    bool onceTime = true;

    void Start() override;
    void Update() override;

    static void Expose(FieldRegistry::Builder<Laser>& f);

private:
    bool Cast();
    void DrawTo(Vector3 end);
    void Rest(bool signal);
    void Clear();
    void MissedEverything(bool local);
};

} // namespace bf

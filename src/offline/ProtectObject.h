#pragma once
// An object a Protect mission defends. Zombie melee ("AttackBox" volumes entering its
// trigger) wears it down; the mission is lost once every object of `listProtectObject`
// is destroyed.
//
// Children: the "Canvas" at #0 (health bar #0/#0/#0, text #0/#1), and its last three are
// its looks: the last one shown once destroyed, the two before it hidden then. A child
// named "BoxCollider" is removed on creation. `id` is its health display on the
// Protect panel (child `id` of the panel, its #2/#0).
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class RectTransform;
class Text;

class ProtectObject : public Component {
public:
    static constexpr float kBarWidth = 1215;

    int id = 0;
    float hp = 1000, maxHP = 1000;
    Ref<RectTransform> bar;
    Ref<Text> hpText;
    bool isDestroy = false;
    bool onceTime = true;

    // Health from the stored "Level", the bar full.
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    // The damage of one swing of `damageAttack`.
    void TakeHit(float damageAttack);

    static void Expose(FieldRegistry::Builder<ProtectObject>& f);

private:
    void Fall();
    void DrawBars();
};

} // namespace bf

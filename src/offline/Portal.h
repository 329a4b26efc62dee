#pragma once
// A zombie portal of a Destroy mission, child 1 of a spawner: it sends a wave of zombies
// every `maxTime` seconds while it stands, and the mission is won when every portal of
// `listPortal` has fallen. Weapons damage it through HandleHit (objects tagged "Portal").
//
// Canvas: health bar #0/#0/#0, health text #0/#1, wave bar #0/#2/#0. Its last child is
// the part hidden on destruction; its particle systems and those of its direct children
// stop then, and the portal is removed 1.5 s later.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class RectTransform;
class Text;

class Portal : public Component {
public:
    static constexpr float kBarWidth = 1215;
    static constexpr float kRemoveDelay = 1.5f;

    Ref<RectTransform> bar, barCreateZombie;
    Ref<Text> hpText;
    float hp = 10000, maxHP = 10000;
    bool isDestroy = false;
    int maxZombie = 3;
    float time = 0, maxTime = 30;
    bool onceTime = true;

    // Health and wave size from the stored "Level", the bars full.
    void Start() override;
    // The wave clock while standing; the destruction once, the frame after it fell.
    void Update() override;

    // A weapon's hit: `damage` off the health (nothing once destroyed), then HandleUI.
    void HandleHit(float damage);
    // After the health changed: destroyed at 0 or below, the bar and text redrawn.
    void HandleUI();

    static void Expose(FieldRegistry::Builder<Portal>& f);

private:
    void HandleDestroyed();
};

} // namespace bf

#pragma once
// A supply prop of the offline maps: a health prop heals a wounded player to full, an
// ammunition prop refills both guns and the armor; either then recharges for `maxTime`
// seconds, its bar (Canvas/#0/#0/#0) filling as it does.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Player;
class RectTransform;

class SupportProp : public Component {
public:
    enum class Type : int32_t { HP = 0, Ammo = 1 };
    static constexpr float kBarWidth = 1215;

    Type type = Type::HP;
    bool isReady = false;
    float time = 0, maxTime = 120;
    Ref<RectTransform> bar;
    Ref<Player> player;
    int idGun = 0, levelGun = 0, ammo1 = 0, maxAmmo1 = 0, ammo2 = 0, maxAmmo2 = 0;

    // Ready, the bar full; an Ammo prop drops the sphere collider of its child 0.
    void Start() override;
    // The recharge.
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    // Serves `character` when ready: true when it was served.
    bool Serve(Player& character);

    static void Expose(FieldRegistry::Builder<SupportProp>& f);

private:
    void RefillAmmo(Player& character);
};

} // namespace bf

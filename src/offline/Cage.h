#pragma once
// The cage of a captive (its child): a solid box that a "Player" opens by bumping into
// it. It then shrinks to nothing over 0.04 s of physics steps and hides.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Captive;

class Cage : public Component {
public:
    static constexpr float kShrinkTime = 0.04f;

    Ref<Captive> captive;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    bool isOpened() const { return opened_; }

    static void Expose(FieldRegistry::Builder<Cage>& f);

private:
    bool opened_ = false;
    float shrinkTime_ = 0; // physics time since the contact
};

} // namespace bf

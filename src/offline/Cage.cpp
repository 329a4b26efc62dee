/*
 * Frees the parent captive on the first player contact, then lets the physics steps shrink and
 * hide the box; opened_ links the two and makes later contacts do nothing.
 */
#include "offline/Cage.h"

#include <algorithm>

#include "content/Layers.h"
#include "offline/Captive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"

namespace bf {

void Cage::Start() {
    if (Transform* parent = transform().parent())
        captive = parent->gameObject().GetComponent<Captive>();
}

void Cage::OnCollisionEnter(const Collision& collision) {
    if (opened_ || !collision.gameObject || collision.gameObject->tag() != tag::Player)
        return;
    opened_ = true;
    if (captive)
        captive->isArrested = false;
}

void Cage::FixedUpdate() {
    if (!opened_)
        return;
    // The factor multiplies the already reduced scale: with 0.02 s steps it is 1, then 0.5, then
    // 0, and the step after that hides the box.
    const float k = 1 - std::min(1.0f, shrinkTime_ / kShrinkTime);
    transform().SetLocalScale(transform().localScale() * k);
    if (shrinkTime_ > kShrinkTime)
        gameObject().SetActive(false);
    shrinkTime_ += Time::fixedDeltaTime();
}

void Cage::Expose(FieldRegistry::Builder<Cage>& f) { f.Field("isOpened", [](const Cage& c) { return c.opened_; }); }

} // namespace bf

/*
 * Eases the camera toward an anchor in every physics step, blending position and rotation by the
 * same factor.
 */
#include "character/MainCamera.h"

#include "character/Player.h"
#include "platform/core/GameObject.h"

namespace bf {

void MainCamera::Awake() { myTransform = &gameObject(); }

void MainCamera::FixedUpdate() {
    if (!positionCamera || !myTransform)
        return;
    Transform& self = myTransform->transform();
    const Transform& anchor = positionCamera->transform();
    const Vector3 focus = positionFocus ? positionFocus->transform().position() : Vector3(0, 0, 0);
    // The focus movement since the remembered point is added to the anchor, so the camera leads in
    // the direction the focus went.
    destinationPosition = anchor.position() + (focus - firstPositionFocus);
    const float s = smoothCamera;
    const Vector3 p = self.position();
    // With a factor of 0.2, a camera 10 units away moves 2 in this step, then 1.6 in the next.
    self.SetPosition({Mathf::LerpUnclamped(p.x, destinationPosition.x, s),
                      Mathf::LerpUnclamped(p.y, destinationPosition.y + offsetY, s),
                      Mathf::LerpUnclamped(p.z, destinationPosition.z, s)});
    const Quaternion q = self.rotation(), target = anchor.rotation();
    // Blending by component shortens the quaternion, so it must be normalized before it is a
    // rotation again.
    Quaternion mixed(Mathf::LerpUnclamped(q.w, target.w, s), Mathf::LerpUnclamped(q.x, target.x, s),
                     Mathf::LerpUnclamped(q.y, target.y, s), Mathf::LerpUnclamped(q.z, target.z, s));
    self.SetRotation(glm::normalize(mixed));
    // The remembered focus advances only when the anchor has moved.
    if (firstPositionCamera != anchor.position()) {
        firstPositionFocus = focus;
        firstPositionCamera = anchor.position();
    }
}

void MainCamera::Expose(FieldRegistry::Builder<MainCamera>& f) {
    f.Field("offsetY", &MainCamera::offsetY)
        .Field("smoothCamera", &MainCamera::smoothCamera)
        .Field("following", [](const MainCamera& c) { return static_cast<bool>(c.positionCamera); });
}

} // namespace bf

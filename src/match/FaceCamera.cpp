/*
 * Aims its object at the point opposite the local player's camera, then removes the pitch.
 */
#include "match/FaceCamera.h"

#include "match/GameManager.h"
#include "match/MatchCharacter.h"

namespace bf {

void FaceCamera::Start() { localTrans = &gameObject(); }

void FaceCamera::Update() {
    GameManager* match = GameManager::Instance;
    MatchCharacter* player = match ? match->mainPlayer.Get() : nullptr;
    if (!player || !localTrans)
        return;
    if (!mLookAt)
        if (Transform* camera = player->transform().Find("Camera"))
            mLookAt = &camera->gameObject();
    if (!mLookAt)
        return;
    Transform& own = localTrans->transform();
    // The target mirrors the camera through the object: with the object at x = 5 and the camera at
    // x = 2, it looks toward x = 8.
    own.LookAt(own.position() * 2.0f - mLookAt->transform().position());
    Vector3 euler = own.localEulerAngles();
    euler.x = 0;
    own.SetLocalEulerAngles(euler);
}

} // namespace bf

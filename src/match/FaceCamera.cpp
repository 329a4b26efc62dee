#include "match/FaceCamera.h"

#include "match/GameManager.h"
#include "match/MatchCharacter.h"

namespace bf {

void FaceCamera::Start() { localTrans = &transform(); }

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
    const Vector3 own = localTrans->position();
    localTrans->LookAt(own * 2.0f - mLookAt->transform().position());
    Vector3 euler = localTrans->localEulerAngles();
    euler.x = 0;
    localTrans->SetLocalEulerAngles(euler);
}

} // namespace bf

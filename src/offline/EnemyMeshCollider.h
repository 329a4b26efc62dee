#pragma once
// On an enemy's body (child 1, the one whose colliders are the hit colliders): it records
// the Enemy of its parent on its first frame. Its contacts do nothing; the weapons find
// the enemy on the collider's parent themselves.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class Enemy;

class EnemyMeshCollider : public Component {
public:
    Ref<Enemy> enemy;
    void Start() override;
};

} // namespace bf

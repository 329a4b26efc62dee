/*
 * Links a body to the Enemy on its parent, or null without one.
 */
#include "offline/EnemyMeshCollider.h"

#include "offline/Enemy.h"
#include "platform/core/GameObject.h"

namespace bf {

void EnemyMeshCollider::Start() {
    Transform* parent = transform().parent();
    enemy = parent ? parent->gameObject().GetComponent<Enemy>() : nullptr;
}

} // namespace bf

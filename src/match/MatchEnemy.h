#pragma once
// What the match controller sets on a zombie it spawns: the protected object it goes for
// in a Protect mission. The enemy component derives from it (through EnemyAttacker).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class GameObject;

class MatchEnemy : public Component {
public:
    Ref<GameObject> protectObject;
};

} // namespace bf

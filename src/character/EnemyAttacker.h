#pragma once
// What a character reads of a zombie or boss whose attack volume touches it: the damage
// of its attack and of its skill. The enemy component derives from it, so the character
// code needs nothing of the enemies' own (the match controller sees it as a MatchEnemy).
#include "match/MatchEnemy.h"

namespace bf {

class EnemyAttacker : public MatchEnemy {
public:
    float damageAttack = 0; // an "AttackBox" volume on the enemy's child
    float damageSkill = 0;  // a "SkillBox" (child) or "SkillBoxCrab" (grandchild) volume
};

} // namespace bf

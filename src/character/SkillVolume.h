#pragma once
// What a character reads of a skill volume that carries its own damage: "SkillBoxSeparate"
// (once, on entry) and "SkillBoxLoop" (every 0.2 s inside). The skill component derives
// from it.
#include "platform/core/Component.h"

namespace bf {

class SkillVolume : public Component {
public:
    float damage = 0;
};

} // namespace bf

#pragma once
// A boss skill volume that carries its own damage: Boss5's ground strike
// ("SkillBoxSeparate", once on entry) and Boss6's pulsing ring ("SkillBoxLoop", every
// 0.2 s inside). The boss sets `damage` to its skill damage when it casts.
#include "character/SkillVolume.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Ref.h"

namespace bf {

class Enemy;

class Skill : public SkillVolume {
public:
    Ref<Enemy> boss;

    static void Expose(FieldRegistry::Builder<Skill>& f) { f.Field("damage", &Skill::damage); }
};

} // namespace bf

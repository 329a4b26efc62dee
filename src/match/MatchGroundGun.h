#pragma once
// What the room manager asks of a gun it lays on the ground at the battle royale setup:
// to take its load at level 0 and tell the other peers. The weapons' `ParentGunItem`
// derives from it.
#include "platform/core/Component.h"

namespace bf {

class MatchGroundGun : public Component {
public:
    virtual void MasterClientCreated() = 0;
};

} // namespace bf

#pragma once
// What the character and its guns read of the brain that drives a bot (the bots folder's
// AI derives from it): the permission to fire, which the gun's aim line hands to its
// automatic fire while it sees an enemy.
#include "platform/core/Component.h"

namespace bf {

class BotBrain : public Component {
public:
    bool isFire = false;
};

} // namespace bf

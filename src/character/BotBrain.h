#pragma once
// What a bot's weapons read of its brain: whether it may fire now. The bot brain derives
// from it, so the weapons need nothing of the brain's own; a bot without one never fires.
#include "platform/core/Component.h"

namespace bf {

class BotBrain : public Component {
public:
    bool isFire = false;
};

} // namespace bf

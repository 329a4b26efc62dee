#pragma once
// What the match controller reads of a character: its team and whether it died. The
// character component (`Player`) derives from it, so that the controller's lists, the
// kill feed and the results can live below the character code.
#include "platform/core/Component.h"

namespace bf {

class MatchCharacter : public Component {
public:
    // 0 is team 1 and 1 is team 2 in a deathmatch; in a battle royale the character's
    // unique participant id.
    int idTeam = 0;
    bool isDeath = false;
};

} // namespace bf

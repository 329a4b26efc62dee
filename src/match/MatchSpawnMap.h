#pragma once
// What the match controller asks of the battle royale spawn map, one button per spawn
// position. `ListSpawnPosition` derives from it.
#include "platform/core/Component.h"

namespace bf {

class MatchIdentity;

class MatchSpawnMap : public Component {
public:
    // The number of buttons in `listButton`.
    virtual int SpawnPositionCount() const = 0;
    // `myInforPlayer`: the local identity record once found, else null.
    virtual MatchIdentity* LocalIdentity() const = 0;
    // Chooses the position for the local player; does nothing once a choice was made.
    virtual void ButtonSpawnPosition(int position) = 0;
    // Marks a bot's position on the map.
    virtual void ButtonSpawnPositionForBot(int position) = 0;
};

} // namespace bf

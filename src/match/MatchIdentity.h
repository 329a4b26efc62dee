#pragma once
// What the match controller reads and asks of a battle royale identity record (one per
// participant, bots included). `InformationPlayer` derives from it and sends the two
// calls to the other peers.
#include <string>

#include "platform/core/Component.h"

namespace bf {

class MatchIdentity : public Component {
public:
    int idPlayer = 0;
    std::string namePlayer;
    int idSpawnPosition = -1; // -1: no spawn position chosen yet
    bool isBot = false;

    // Set here and on every other peer.
    virtual void SetIsBot_RPC(bool value) = 0;
    virtual void SetIDSpawnPosition_RPC(int position) = 0;
};

} // namespace bf

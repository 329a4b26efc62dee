#pragma once
// What the match controller asks of the room setup of an online scene: the participant
// count, bot ids, the spawn points and the three spawn operations. `MatchNetworkManager`
// derives from it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bf {

class Transform;

class MatchRoomSetup : public Component {
public:
    // `countPlayer`: identity records in the scene, recounted while searching.
    virtual int CountPlayer() const = 0;
    // `countIDForBot`, which then grows by 1 (it starts at 1000).
    virtual int TakeBotId() = 0;
    // The networked template of the identity record.
    virtual std::string IdentityTemplate() const = 0;
    // Child `index` of `listSpawnPlayer`, or null when there is no such child.
    virtual Transform* SpawnPoint(int index) const = 0;
    // `idMap`: the index of the active map root in the controller's `listMap`.
    virtual int MapId() const = 0;
    // A bot's character as a room object, with `team` as its team.
    virtual void SpawnBot(Vector3 position, Quaternion rotation, int team) = 0;
    // The local player's character.
    virtual void SpawnPlayer(Vector3 position, Quaternion rotation, int team) = 0;
    // At most one deathmatch bot: type 0 fills small rooms, type 1 evens out the teams.
    virtual void SpawnBotDeathmatch(int type) = 0;
    // A new local character for `team` after the last one died (deathmatch respawn).
    virtual void SpawnPlayerDeathmatch(int team) = 0;
};

} // namespace bf

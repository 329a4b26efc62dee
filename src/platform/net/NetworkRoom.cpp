/*
 * Looks players up by actor number in the join-ordered list; the pointers handed out point into
 * that list and last only until it changes.
 */
#include "platform/net/NetworkRoom.h"

namespace bf {

const NetworkPlayer* NetworkRoom::GetPlayer(int actorNumber) const {
    for (const NetworkPlayer& p : players_)
        if (p.actorNumber == actorNumber)
            return &p;
    return nullptr;
}

NetworkPlayer* NetworkRoom::Find(int actorNumber) {
    return const_cast<NetworkPlayer*>(GetPlayer(actorNumber));
}

const NetworkPlayer* NetworkRoom::GetNext(int actorNumber) const {
    // With actors 1, 3 and 4, index 2 wraps to (2 + 1) % 3 = 0, actor 1.
    for (size_t i = 0; i < players_.size(); ++i)
        if (players_[i].actorNumber == actorNumber)
            return players_.size() > 1 ? &players_[(i + 1) % players_.size()] : nullptr;
    return nullptr;
}

} // namespace bf

#pragma once
#include <string>

#include "platform/net/NetValue.h"

namespace bf {

// A member of the current room as every peer sees it.
struct NetworkPlayer {
    int actorNumber = 0;        // from 1, in join order, never reused in a room
    std::string nickName;
    NetProperties customProperties;
    bool isLocal = false;
};

} // namespace bf

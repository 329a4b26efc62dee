#pragma once
#include <string>
#include <vector>

#include "platform/net/NetworkPlayer.h"
#include "platform/net/WireMessages.h"

namespace bf {

// The room the client is in: a copy kept up to date from the server. Change its flags
// and the master client through NetworkClient, which asks the server.
class NetworkRoom {
public:
    const std::string& name() const { return name_; }
    bool isOpen() const { return options_.isOpen; }
    bool isVisible() const { return options_.isVisible; }
    int maxPlayers() const { return options_.maxPlayers; }
    int playerCount() const { return static_cast<int>(players_.size()); }
    const NetProperties& customProperties() const { return options_.customProperties; }
    const std::vector<std::string>& propertiesListedInLobby() const { return options_.propertiesListedInLobby; }

    // In join order.
    const std::vector<NetworkPlayer>& players() const { return players_; }
    const NetworkPlayer* GetPlayer(int actorNumber) const;
    int masterClientId() const { return master_; }
    // The player after `actorNumber` in join order, wrapping to the first; null when the
    // room holds no one else.
    const NetworkPlayer* GetNext(int actorNumber) const;

private:
    friend class NetworkClient;
    NetworkPlayer* Find(int actorNumber);
    std::string name_;
    wire::RoomOptions options_;
    std::vector<NetworkPlayer> players_;
    int master_ = 0;
};

} // namespace bf

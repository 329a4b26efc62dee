/*
 * Builds the texts and options that decide which clients can meet, and passes them to the network
 * client. The three request methods share one size check and one set of custom properties, so a
 * room made by any of them is one the random join looks for.
 */
#include "network/Matchmaking.h"

#include <spdlog/spdlog.h>

namespace bf {

std::string Matchmaking::Key(std::string_view typeGame, int sizeRoom) {
    std::string key = "QuillonTypeGame";
    key += typeGame;
    key += "SizeRoom";
    key += std::to_string(sizeRoom);
    return key;
}

std::string Matchmaking::GameVersion(uint8_t version, int buildIndex) {
    return std::to_string(version) + "." + std::to_string(buildIndex);
}

NetProperties Matchmaking::customProperties() const { return {{key_, NetValue(key_)}}; }

RoomOptions Matchmaking::roomOptions() const {
    RoomOptions options;
    // The cast keeps the low byte only, so 256 would become 0. The request methods call SizeFits
    // first; a direct caller of roomOptions has to keep to 0..255 itself.
    options.maxPlayers = static_cast<uint8_t>(sizeRoom_);
    options.customProperties = customProperties();
    options.propertiesListedInLobby = {key_};
    return options;
}

bool Matchmaking::SizeFits() const {
    // Both ends pass; -1 and 256 are logged, and the false result stops the caller's && before the
    // client is asked.
    if (sizeRoom_ >= 0 && sizeRoom_ <= 255)
        return true;
    spdlog::error("room size {} of '{}' does not fit in a byte; the menu stores 10", sizeRoom_, key_);
    return false;
}

bool Matchmaking::JoinRandomRoom(NetworkClient& client) const {
    return SizeFits() && client.JoinRandomRoom(customProperties(), sizeRoom_, MatchmakingMode::SerialMatching);
}

bool Matchmaking::CreateRoom(NetworkClient& client) const {
    return SizeFits() && client.CreateRoom("", roomOptions());
}

bool Matchmaking::JoinRandomOrCreateRoom(NetworkClient& client) const {
    return SizeFits() && client.JoinRandomOrCreateRoom(customProperties(), sizeRoom_, roomOptions(),
                                                       MatchmakingMode::SerialMatching);
}

} // namespace bf

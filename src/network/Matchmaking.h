#pragma once
// The room a client looks for and the settings it connects with.
//
//     Matchmaking::Key("Deathmatch", 10)  -> "QuillonTypeGameDeathmatchSizeRoom10"
//     Matchmaking::GameVersion(1, 3)      -> "1.3"
//
//     Matchmaking room(Prefs::Get(key::ModeGame2), sizeRoom);
//     room.JoinRandomRoom(client);   // connected or in the lobby
//     room.CreateRoom(client);       // the random join failed
//     room.JoinRandomOrCreateRoom(client); // both at once, on the server
//
// Rooms match on one custom property whose key and value are both the matchmaking key,
// the only property listed in the lobby, so clients of another mode or size never meet.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/NetValue.h"
#include "platform/net/NetworkClient.h"

namespace bf {

class Matchmaking {
public:
    // "QuillonTypeGame", the stored mode text, "SizeRoom", the room size in decimal.
    static std::string Key(std::string_view typeGame, int sizeRoom);
    // The version byte in decimal, a full stop, the build index of the active scene.
    // Clients of different versions never share a room.
    static std::string GameVersion(uint8_t version, int buildIndex);

    Matchmaking(std::string key, int sizeRoom) : key_(std::move(key)), sizeRoom_(sizeRoom) {}

    const std::string& key() const { return key_; }
    int sizeRoom() const { return sizeRoom_; }
    // The room's one custom property: the key, with itself as value.
    NetProperties customProperties() const;
    // What a room is created with: sizeRoom players, the custom property, listed in the
    // lobby as the only property.
    RoomOptions roomOptions() const;

    // Asks to join a random room of sizeRoom players holding the custom property, filling
    // rooms in the order they were made. False, with a log line, when the size does not
    // fit in a byte or the client cannot ask now.
    bool JoinRandomRoom(NetworkClient& client) const;
    // Asks the service to create such a room under a name of its choosing.
    bool CreateRoom(NetworkClient& client) const;
    // Both in one request: the server joins a fitting room or creates one in the same
    // step, so clients that ask at the same moment still meet.
    bool JoinRandomOrCreateRoom(NetworkClient& client) const;

private:
    bool SizeFits() const;

    std::string key_;
    int sizeRoom_;
};

} // namespace bf

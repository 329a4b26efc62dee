/*
 * Polls the room client every frame and writes its state to up to two labels, either of which may
 * be missing. Joining the room ends the polling and sets statusGame, which is what lets
 * MatchNetworkManager start counting players.
 */
#include "match/ShowStatusNetwork.h"

#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Text.h"

namespace bf {

std::string ShowStatusNetwork::Spaced(std::string_view stateName) {
    std::string out;
    for (char ch : stateName) {
        if (ch >= 'A' && ch <= 'Z')
            out += ' ';
        out += ch;
    }
    return out;
}

void ShowStatusNetwork::Update() {
    NetworkClient* client = engine().Get<NetworkClient>();
    if (!client)
        return;
    GameManager* match = GameManager::Instance;
    const std::string line = Spaced(client->stateName()) + (match ? match->GetConnectingDots() : std::string());
    if (match && match->statusNetworkText)
        match->statusNetworkText->text = line;
    if (statusNetworkText)
        statusNetworkText->text = line;
    if (client->inRoom()) {
        // The last line is already written at this point, so the labels keep showing the joined
        // state.
        SetEnabled(false);
        if (match)
            match->statusGame = GameManager::StatusGame::SearchingForPlayer;
    }
}

} // namespace bf

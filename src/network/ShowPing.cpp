/*
 * Shows the network client's ping on its own object's label.
 */
#include "network/ShowPing.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Text.h"

namespace bf {

void ShowPing::Start() { pingText = GetComponent<Text>(); }

void ShowPing::Update() {
    if (!pingText)
        return;
    // Fetched every frame; without a client the label reads 0.
    NetworkClient* client = engine().Get<NetworkClient>();
    pingText->text = "PING: " + std::to_string(client ? client->GetPing() : 0);
}

} // namespace bf

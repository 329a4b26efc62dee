#pragma once
// The connection line of an online match scene: the room client's state in words, with
// the connecting dots, in the match controller's line and its own label. Once the room
// is joined it hands over to the controller's search for players and disables itself.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class Text;

class ShowStatusNetwork : public Component {
public:
    Ref<Text> statusNetworkText;

    void Update() override;

    // "JoinedLobby" -> " Joined Lobby": a blank before every capital.
    static std::string Spaced(std::string_view stateName);
};

} // namespace bf

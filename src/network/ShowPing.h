#pragma once
// A diagnostic label: "PING: " and the room client's round trip in milliseconds.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bf {

class Text;

class ShowPing : public Component {
public:
    Ref<Text> pingText; // the text on the same object, taken on the first frame

    void Start() override;
    void Update() override;
};

} // namespace bf

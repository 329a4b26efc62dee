#pragma once
// Places one of the five layout-placed match buttons (or its copy in the layout editor)
// at the player's stored position: on its first frame, then once a second whenever the
// store holds another position than the one last applied, so that a change made in the
// editor or by restoring the defaults shows within about a second.
#include "platform/core/Component.h"
#include "platform/core/FieldRegistry.h"

namespace bf {

class GetPositionButton : public Component {
public:
    enum class Type { Fire, Reload, Run, Aim, Jump }; // the order of ControlLayout::kFactory

    Type type = Type::Fire; // another value leaves the button where it is
    float tempPosX = -1, tempPosY = -1; // the position last applied by the once-a-second check
    float time = 0;

    void Start() override;
    void Update() override;

    static void Expose(FieldRegistry::Builder<GetPositionButton>& f) {
        f.Field("type", &GetPositionButton::type)
            .Field("tempPosX", &GetPositionButton::tempPosX)
            .Field("tempPosY", &GetPositionButton::tempPosY);
    }
};

} // namespace bf

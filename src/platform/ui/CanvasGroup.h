#pragma once
#include "platform/core/Component.h"

namespace bf {

// Fades and switches off a whole subtree: alpha multiplies into every graphic below,
// and interactable and blocksRaycasts must hold on every group up the hierarchy (up to
// one that ignores its parents) for an element to be usable or hit by a pointer.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the enabled groups at and above `go` let its widgets be used.
    static bool AllowsInteraction(const GameObject& go);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf

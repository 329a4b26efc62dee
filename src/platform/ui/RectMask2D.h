#pragma once
#include "platform/core/Component.h"

namespace bf {

// Clips everything below its object to the object's rect: quads are cut at the edges
// (their texture coordinates with them) and pointers outside the rect do not reach the
// children, so a list scrolled under a header cannot be tapped there. Masks nest: a
// child inside two is cut to where both overlap.
class RectMask2D final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bf

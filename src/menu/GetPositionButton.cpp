/*
 * Copies a control's stored position onto its RectTransform, at start and then by a timed poll.
 */
#include "menu/GetPositionButton.h"

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "profile/ControlLayout.h"

namespace bf {

void GetPositionButton::Start() {
    auto* rt = GetComponent<RectTransform>();
    if (auto stored = ControlLayout::Current(static_cast<int>(type)); stored && rt)
        rt->anchoredPosition = *stored;
}

void GetPositionButton::Update() {
    time += Time::deltaTime();
    if (time <= 1.0f)
        return;
    time = 0;
    auto stored = ControlLayout::Current(static_cast<int>(type));
    // Start leaves tempPosX and tempPosY alone, so the first check usually applies the position
    // again; later ones skip an unchanged store.
    if (!stored || (stored->x == tempPosX && stored->y == tempPosY))
        return;
    if (auto* rt = GetComponent<RectTransform>())
        rt->anchoredPosition = *stored;
    tempPosX = stored->x;
    tempPosY = stored->y;
}

} // namespace bf

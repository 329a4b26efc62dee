/*
 * Null-tolerant helpers for the bars and health texts of offline objects. Callers look an element
 * up with RectOf or TextOf and pass the result straight to the setters, so a missing element needs
 * no check of their own. MakeTouchTransparent works on the whole canvas, through its group and its
 * graphics.
 */
#include "offline/WorldBars.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

RectTransform* RectOf(GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }
Text* TextOf(GameObject* go) { return go ? go->GetComponent<Text>() : nullptr; }

void SetBarWidth(RectTransform* bar, float width) {
    if (bar)
        bar->sizeDelta.x = width;
}

std::string HealthText(float hp, float max) { return fmt::format("{}/{}", hp, max); }

void SetHealthText(Text* text, float hp, float max) {
    if (text)
        text->text = HealthText(hp, max);
}

void MakeTouchTransparent(GameObject* canvas) {
    if (!canvas)
        return;
    // An existing group is reused, so a repeated call adds no second one.
    auto* group = canvas->GetComponent<CanvasGroup>();
    if (!group)
        group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    for (Graphic* g : canvas->GetComponentsInChildren<Graphic>(true))
        g->raycastTarget = false;
}

} // namespace bf

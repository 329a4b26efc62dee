/*
 * Tracks enabled groups with the UISystem and answers, by walking up the hierarchy, whether a
 * widget may be used.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace bf {

void CanvasGroup::OnEnable() { UISystem::Track(*this, true); }

void CanvasGroup::OnDisable() { UISystem::Track(*this, false); }

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            // Tested before ignoreParentGroups: a group that is not interactable blocks its
            // subtree even when it ignores its parents.
            if (!g->interactable)
                return false;
            if (g->ignoreParentGroups)
                return true;
        }
    return true;
}

} // namespace bf

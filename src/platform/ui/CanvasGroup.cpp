#include "platform/ui/CanvasGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace bf {

void CanvasGroup::OnEnable() {
    if (UISystem* ui = engine().Get<UISystem>())
        ui->Attach(*this);
}

void CanvasGroup::OnDisable() {
    if (UISystem* ui = engine().Get<UISystem>())
        ui->Detach(*this);
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            if (!g->interactable)
                return false;
            if (g->ignoreParentGroups)
                return true;
        }
    return true;
}

} // namespace bf

/*
 * Draws the bar over a zombie spawner, showing what share of its wave is still to come. Start
 * finds the bar inside the marker's canvas, and UpdateUI sizes it from zombieSpawned and maxSize,
 * so it must be called again after either changes.
 */
#include "match/SpawnZombie.h"

#include <algorithm>

#include "match/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace bf {

namespace {
Transform* Child(Transform* t, int i) { return t && i < t->childCount() ? t->GetChild(i) : nullptr; }
} // namespace

void SpawnZombie::Start() {
    Transform* marker = Child(&transform(), 0);
    Transform* canvas = marker ? marker->Find("Canvas") : nullptr;
    if (canvas) {
        CanvasGroup* group = canvas->gameObject().GetComponent<CanvasGroup>();
        if (!group)
            group = canvas->gameObject().AddComponent<CanvasGroup>();
        // The bar is display only and must not catch touches meant for the controls.
        group->interactable = false;
        group->blocksRaycasts = false;
        if (Transform* fill = Child(Child(Child(canvas, 0), 0), 0))
            bar = fill->gameObject().GetComponent<RectTransform>();
    }
    GameManager* match = GameManager::Instance;
    // In survival the bar is not sized at the start.
    if (!match || match->typeOffline != GameManager::TypeOffline::Survival)
        UpdateUI();
}

void SpawnZombie::UpdateUI() {
    if (!bar)
        return;
    // With 5 of 20 spawned, 0.75 of the width remains. A maxSize of 0 counts as empty instead of
    // dividing by zero.
    const float left = maxSize > 0 ? 1 - zombieSpawned / maxSize : 0;
    bar->sizeDelta.x = std::clamp(kBarWidth * left, 0.0f, kBarWidth);
}

void SpawnZombie::Expose(FieldRegistry::Builder<SpawnZombie>& f) {
    // A barWidth of -1 means that no bar was found.
    f.Field("zombieSpawned", &SpawnZombie::zombieSpawned)
        .Field("maxSize", &SpawnZombie::maxSize)
        .Field("barWidth", [](const SpawnZombie& s) { return s.bar ? s.bar->sizeDelta.x : -1.0f; });
}

} // namespace bf

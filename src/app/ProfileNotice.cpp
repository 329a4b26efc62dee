/*
 * Asks the store, at the first scene load, whether it has a reason for not saving, and if so
 * builds a canvas holding a dark band and one line of text. The canvas owns both, so its timed
 * destruction removes the whole notice.
 */
#include "app/ProfileNotice.h"

#include "content/ScreenCanvas.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bf {

void ProfileNotice::OnSceneLoaded(Scene&) {
    if (checked_)
        return;
    // Set before the store is looked at, so a first scene with nothing to report also ends the
    // check for the run.
    checked_ = true;
    const KeyValueStore* store = engine_.Get<KeyValueStore>();
    if (!store || store->notSavedReason().empty())
        return;
    GameObject* canvas = CreateScreenCanvas(engine_);
    canvas->SetName("ProfileNotice");
    canvas->GetComponent<Canvas>()->sortingOrder = 1000; // over every scene's own canvas
    GameObject* band = engine_.CreateGameObject("Band", &canvas->transform());
    auto* rt = band->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    // The anchors already span the full width, so 0 adds none; 44 is the band's height.
    rt->sizeDelta = {0, 44};
    auto* backdrop = band->AddComponent<Image>();
    backdrop->color = Color(0, 0, 0, 0.7f);
    backdrop->raycastTarget = false; // the buttons below stay usable
    GameObject* line = engine_.CreateGameObject("Text", &band->transform());
    line->AddComponent<RectTransform>()->Stretch();
    auto* text = line->AddComponent<Text>();
    text->text = "Progress will not be saved: " + store->notSavedReason();
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1.0f, 0.85f, 0.3f, 1);
    text->raycastTarget = false;
    engine_.DontDestroyOnLoad(canvas);
    engine_.Destroy(canvas, kSeconds);
}

} // namespace bf

/*
 * Creates the root canvas for screen UI, with its scaling rule already set.
 */
#include "content/ScreenCanvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace bf {

GameObject* CreateScreenCanvas(Engine& engine) {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // A 2560 × 1440 window doubles both width and height, so a unit covers two pixels whatever the
    // match.
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

} // namespace bf

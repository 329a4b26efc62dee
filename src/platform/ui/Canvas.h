#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UIPlacement.h"

namespace bf {

class Engine;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. A screen canvas covers the window (its size in canvas units is
// the window divided by the CanvasScaler's factor) and draws over the 3D scene in
// ascending sortingOrder; a world canvas is a rectangle of its RectTransform's size,
// placed in the world by its Transform, and receives no pointer events. A Canvas below
// another is part of it unless it overrides the sorting, which makes it its own layer.
// Disabling a Canvas hides everything under it.
class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false; // nested canvases only

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to screen pixels: the CanvasScaler's factor on a screen canvas, else 1.
    float scaleFactor() const;
    // Where a root canvas lays out its children.
    UIPlacement RootPlacement() const;
    // The whole window at a scale factor.
    static UIPlacement ScreenPlacement(Engine& engine, float scaleFactor);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace bf

/*
 * Works out where a canvas sits and how large its units are, and keeps the UISystem informed of
 * it. RootPlacement starts the layout: an overlay canvas gets the window divided by its scale, a
 * world canvas a rectangle around its pivot. Tracking lasts from Awake to OnDestroy, while
 * registration follows enabling and disabling.
 */
#include "platform/ui/Canvas.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace bf {

// The search starts at the parent, because starting here would find this canvas itself.
bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

// Climbs to the very top and keeps the last canvas met, so with several nested levels the
// outermost wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>())
            root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace)
        return 1.0f;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const ScreenState& screen = Screen::Of(engine());
    return scaler ? scaler->ScaleFor(screen.width, screen.height, screen.dpi) : 1.0f;
}

UIPlacement Canvas::ScreenPlacement(Engine& engine, float scaleFactor) {
    const ScreenState& screen = Screen::Of(engine);
    UIPlacement p;
    // A 1600x1200 window at factor 2 gives a rectangle of 800x600 units, which p.scale turns back
    // into pixels. The factor must not be zero.
    p.rect = {{0, 0}, Vector2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scaleFactor};
    p.scale = {scaleFactor, scaleFactor};
    return p;
}

UIPlacement Canvas::RootPlacement() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        return ScreenPlacement(engine(), scaleFactor());
    // World canvases: canvas units around the pivot; the Transform carries them into the world.
    UIPlacement p;
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
        // Puts the pivot at the origin: size (200, 100) with pivot (0.5, 0.5) runs from (-100,
        // -50) to (100, 50).
        const Vector2 min = -rt->sizeDelta * rt->pivot;
        p.rect = {min, min + rt->sizeDelta};
    } else {
        p.rect = {{-50, -50}, {50, 50}};
    }
    return p;
}

void Canvas::Awake() { UISystem::Track(*this, true); }

void Canvas::OnDestroy() { UISystem::Track(*this, false); }

void Canvas::OnEnable() {
    if (UISystem* ui = engine().Get<UISystem>()) {
        ui->Register(*this);
        return;
    }
    // Static, so one warning serves all canvases in the process.
    static bool warned = false;
    if (!warned) {
        warned = true;
        spdlog::warn("Canvas '{}': this engine has no UISystem, so nothing will be drawn or "
                     "clicked; add it first with engine.AddSubsystem<UISystem>(engine)",
                     gameObject().name());
    }
}

void Canvas::OnDisable() {
    if (UISystem* ui = engine().Get<UISystem>())
        ui->Unregister(*this);
}

} // namespace bf

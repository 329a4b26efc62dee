/*
 * Holds what drawable UI components share: they are tracked by the UI system while enabled, carry
 * a time-based tint, and add their quads through one filter. The tint is computed from the clock
 * on request, so a fade needs no update call.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace bf {

void Graphic::OnEnable() { UISystem::Track(*this, true); }

void Graphic::OnDisable() { UISystem::Track(*this, false); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void Graphic::CrossFadeColor(Color target, float duration) {
    // Must come before the other fields change, since tint() reads them: a fade begun during
    // another starts from the colour reached so far.
    tintFrom_ = tint();
    tintTo_ = target;
    fadeStart_ = engine().time().unscaledTime;
    fadeDuration_ = duration;
}

Color Graphic::tint() const {
    // Without a duration the target applies at once, which also avoids dividing by zero.
    if (fadeDuration_ <= 0)
        return tintTo_;
    const double t = (engine().time().unscaledTime - fadeStart_) / fadeDuration_;
    return Color::Lerp(tintFrom_, tintTo_, static_cast<float>(t));
}

void Graphic::AddQuad(std::vector<UIQuad>& quads, Vector2 min, Vector2 max, Vector2 uvMin,
                      Vector2 uvMax, Color color, uint32_t texture) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0)
        return;
    quads.push_back(UIQuad{min, max, uvMin, uvMax, color, texture});
}

} // namespace bf

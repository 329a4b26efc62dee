#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIDrawList.h"

namespace bf {

class Canvas;
class RectTransform;
class UISystem;

inline Color MultiplyColors(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Base of everything the UI draws (images, raw images, texts). Draws over its parent's
// earlier children and under its own children and later siblings. A raycast target is
// what pointers hit; a graphic that is not one lets them through to what lies below.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The tint a Selectable gives its target graphic, multiplied into `color`; it moves
    // to `target` over `duration` seconds of unscaled time, so menus fade while paused.
    void CrossFadeColor(Color target, float duration);
    Color tint() const;

    // What a graphic needs to draw itself this frame.
    struct Context {
        UISystem& ui;
        Rect rect;           // in the canvas batch's space (screen pixels on screen canvases)
        Vector2 scale;       // batch units per canvas unit (the canvas scale factor and local scales)
        bool flipX, flipY;   // a negative local scale mirrors the element
        bool pixelSnap;      // screen canvases: align text to whole pixels
        Color color;         // color × tint × canvas group alpha
        std::vector<UIQuad>& quads;
    };
    virtual void Populate(const Context& context) = 0;

    // Subclasses that override these must call them: they put the graphic on the UI.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Appends a quad unless it is empty.
    static void AddQuad(std::vector<UIQuad>& quads, Vector2 min, Vector2 max, Vector2 uvMin,
                        Vector2 uvMax, Color color, uint32_t texture);

private:
    Color tintFrom_ = Color::White(), tintTo_ = Color::White();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
};

} // namespace bf

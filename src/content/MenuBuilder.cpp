/*
 * Builds UI widgets as small trees of game objects, from plain rects up to sliders, switches,
 * price buttons, scroll lists and modal panels. Each element starts in Rect or Fill, which create
 * the object under its parent and give it a RectTransform; Paint and Label add the visible part,
 * and the larger builders combine these. The builder keeps nothing between calls except the engine
 * reference, so the returned pointers are the caller's way to what was built. Children are found
 * by index or name, so the order of creation matters. Decorations stop being raycast targets so
 * that presses reach the control they lie on.
 */
#include "content/MenuBuilder.h"

#include "platform/ads/AdTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace bf::menukit {

// The parent must not be null. Both anchors are the same point, so `sizeDelta` is the real size; a
// caller that later spreads the anchors turns it into a difference from the parent's size.
GameObject* MenuBuilder::Rect(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size) {
    GameObject* go = engine_.CreateGameObject(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = at;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return go;
}

GameObject* MenuBuilder::Fill(const std::string& name, GameObject* parent) {
    GameObject* go = engine_.CreateGameObject(name, &parent->transform());
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

GameObject* MenuBuilder::Inset(const std::string& name, GameObject* parent, float margin) {
    GameObject* go = Fill(name, parent);
    // On stretched anchors `sizeDelta` is added to the parent's size, so the margin counts twice
    // per axis: a margin of 6 in a parent 100 wide gives -12, a width of 88.
    go->GetComponent<RectTransform>()->sizeDelta = {-2 * margin, -2 * margin};
    return go;
}

Image* MenuBuilder::Paint(GameObject* go, Color color, SpriteShape shape) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    if (shape != SpriteShape::None)
        image->sprite = Sprite::Shape(shape);
    return image;
}

Text* MenuBuilder::Label(const std::string& name, GameObject* parent, const std::string& text, int size,
                         TextAnchor alignment, Color color) {
    auto* label = Fill(name, parent)->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = FontStyle::Bold;
    label->alignment = alignment;
    label->color = color;
    // A caption too long for its rect runs past the edges instead of wrapping to a second line.
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    return label;
}

Button* MenuBuilder::MakeButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset,
                                Vector2 size, Color color) {
    GameObject* go = Rect(name, parent, at, offset, size);
    Paint(go, color);
    return go->AddComponent<Button>();
}

Button* MenuBuilder::Marked(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                            const std::string& caption, int captionSize, bool framed) {
    Button* button = MakeButton(name, parent, at, offset, size, kPlate);
    // Made before the label, which keeps the marker at child 0 and the caption at child 1.
    GameObject* marker = Fill("Selected", &button->gameObject());
    Paint(marker, kAccent, SpriteShape::RoundedRect)->raycastTarget = false;
    if (framed)
        Paint(Inset("Inlay", marker, 6), kPlate)->raycastTarget = false;
    marker->SetActive(false);
    Label("Label", &button->gameObject(), caption, captionSize);
    return button;
}

Slider* MenuBuilder::MakeSlider(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset,
                                Vector2 size) {
    // The track is the slider's own rect and catches the presses; the handle travels
    // inside an area inset by its radius, so both ends of the value stay reachable.
    GameObject* go = Rect(name, parent, at, offset, size);
    const float handle = size.y;
    GameObject* track = Rect("Track", go, {0.5f, 0.5f}, {0, 0}, {0, 14});
    // Spreading the anchors across the parent turns the track's width of 0 into the full slider
    // width, while its height stays 14.
    track->GetComponent<RectTransform>()->anchorMin = {0, 0.5f};
    track->GetComponent<RectTransform>()->anchorMax = {1, 0.5f};
    Paint(track, kGround)->raycastTarget = false;
    Paint(go, Color(0, 0, 0, 0), SpriteShape::None); // the press area, invisible
    GameObject* fill = Fill("Fill", Fill("Fill Area", track));
    Paint(fill, kAccent)->raycastTarget = false;
    GameObject* slideArea = Fill("Handle Slide Area", go);
    // With a slider 300 by 40 the handle is 40 wide, so the area is 260 wide and the handle's
    // centre runs from 20 to 280, its edge just touching either end.
    slideArea->GetComponent<RectTransform>()->sizeDelta = {-handle, 0};
    GameObject* knob = Rect("Handle", slideArea, {0, 0.5f}, {0, 0}, {handle, handle});
    Paint(knob, kText, SpriteShape::Circle)->raycastTarget = false;
    Paint(Rect("Dot", knob, {0.5f, 0.5f}, {0, 0}, {handle * 0.4f, handle * 0.4f}), kAccent, SpriteShape::Circle)
        ->raycastTarget = false;

    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = knob->GetComponent<RectTransform>();
    return slider;
}

MenuBuilder::Switch MenuBuilder::MakeSwitch(const std::string& name, GameObject* parent, Vector2 at,
                                            Vector2 offset) {
    constexpr Vector2 kSize{120, 54};
    GameObject* go = Rect(name, parent, at, offset, kSize);
    struct Face {
        const char* name;
        const char* caption;
        Color color, captionColor;
        bool knobRight; // the knob sits at the end the switch is set to, the caption in the other half
    };
    // The order gives the result its meaning: index 0 is returned as `off`, index 1 as `on`.
    const Face faces[] = {{"Off", "OFF", kPlate, kMuted, false}, {"On", "ON", kPlay, kText, true}};
    GameObject* made[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Face& f = faces[i];
        Button* face = MakeButton(f.name, go, {0.5f, 0.5f}, {0, 0}, kSize, f.color);
        const float knob = kSize.y - 10;
        // Leaves a gap of 5 at the knob's end: the knob is 54 - 10 = 44 wide, so its centre lies 5
        // + 22 = 27 from that edge, at x = 93 of 120 when on and 27 when off.
        const float knobX = (f.knobRight ? -1.0f : 1.0f) * (5 + knob / 2);
        Paint(Rect("Knob", &face->gameObject(), {f.knobRight ? 1.0f : 0.0f, 0.5f}, {knobX, 0}, {knob, knob}), kText,
              SpriteShape::Circle)
            ->raycastTarget = false;
        auto* caption = Label("Label", &face->gameObject(), f.caption, 20, TextAnchor::MiddleCenter, f.captionColor)
                            ->GetComponent<RectTransform>();
        // Keeps the caption clear of the knob: when on it spans 0 to 66 and the knob starts at 71;
        // when off it spans 54 to 120 and the knob ends at 49.
        caption->anchorMin = {f.knobRight ? 0.0f : 0.45f, 0};
        caption->anchorMax = {f.knobRight ? 0.55f : 1.0f, 1};
        face->gameObject().SetActive(false);
        made[i] = &face->gameObject();
    }
    return {made[0], made[1]};
}

Button* MenuBuilder::PriceButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset,
                                 Vector2 size, bool gem, Color plateColor, const std::string& marker) {
    const bool small = size.y < 56;
    Button* button = MakeButton(name, parent, at, offset, size, kGround);
    // The 3 units left uncovered on each side show the button's own colour as the edge.
    GameObject* plate = Inset("Plate", &button->gameObject(), 3);
    Paint(plate, plateColor)->raycastTarget = false;
    if (gem) {
        const float icon = small ? 18 : 24;
        // A 24 unit icon is centred 22 from the plate's left edge and spans 10 to 34; the small
        // one spans 7 to 25.
        Paint(Rect("Icon", plate, {0, 0.5f}, {icon - 2, 0}, {icon, icon}), kGemBlue, SpriteShape::Circle)
            ->raycastTarget = false;
    } else {
        GameObject* shine = Rect("Shine", plate, {0.5f, 1}, {0, small ? -7 : -10}, {size.x - 20, small ? 5 : 8});
        Paint(shine, Color(1, 1, 1, 0.18f))->raycastTarget = false;
    }
    GameObject* price = Fill("Price", plate);
    if (gem) // clear of the icon
        price->GetComponent<RectTransform>()->anchorMin = {0.35f, 0};
    Label("Text", price, "", small ? 18 : 24);
    // Lies over the same area as the price, which is left active here.
    GameObject* max = Fill("Max", plate);
    Label("Text", max, marker, small ? 15 : 22, TextAnchor::MiddleCenter, kAccent);
    max->SetActive(false);
    if (gem) {
        const float check = small ? 24 : 32;
        // Added last, so the indices of the children before it are the same on both kinds of
        // button.
        GameObject* done = Rect("Done", plate, {0.5f, 0.5f}, {0, 0}, {check, check});
        Paint(done, kText, SpriteShape::Check)->raycastTarget = false;
        done->SetActive(false);
    }
    return button;
}

GameObject* MenuBuilder::ScrollList(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset,
                                    Vector2 size, float contentHeight) {
    GameObject* view = Rect(name, parent, at, offset, size);
    Paint(view, Color(0, 0, 0, 0.18f));
    view->AddComponent<RectMask2D>();
    GameObject* content = Rect("Content", view, {0.5f, 1}, {0, 0}, {0, contentHeight});
    auto* rt = content->GetComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    // With the pivot on the top edge and no offset, the content hangs down from the viewport's
    // top; a centred pivot would put half its height above it.
    rt->pivot = {0.5f, 1};
    view->AddComponent<ScrollRect>()->content = rt;
    return content;
}

MenuBuilder::Modal MenuBuilder::MakeModal(const std::string& name, GameObject* parent, Vector2 boxSize,
                                          const std::string& title) {
    GameObject* panel = Fill(name, parent);
    Paint(panel, kDim, SpriteShape::None); // catches the taps meant for what lies below
    GameObject* box = Rect("Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
    Paint(box, kBar);
    Text* heading = Label("Title", box, title, 30);
    auto* rt = heading->GetComponent<RectTransform>();
    // Turns the filling label into a strip 70 high along the top of the box, as wide as the box.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 70};
    return {panel, box};
}

float BannerRoom() { return AdSize::FullWidthAdaptive().On({1280, 720}).y; }

} // namespace bf::menukit

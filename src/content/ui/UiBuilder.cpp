/*
 * Creates interface objects in layers: one pair of methods makes a placed or parent-filling rect,
 * another puts an image or text on it, and the rest combine these into buttons, markers and modal
 * frames. Children are appended in call order, which other code relies on to find a button's
 * parts.
 */
#include "content/ui/UiBuilder.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace bf {

GameObject* UiBuilder::Rect(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size) {
    GameObject* go = engine_.CreateGameObject(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the plain size in canvas units and does not
    // change with the parent's.
    rt->anchorMin = rt->anchorMax = at;
    rt->anchoredPosition = offset;
    rt->sizeDelta = size;
    return go;
}

GameObject* UiBuilder::Fill(const std::string& name, GameObject* parent) {
    GameObject* go = engine_.CreateGameObject(name, &parent->transform());
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

Image* UiBuilder::Paint(GameObject* go, Color color, SpriteShape shape) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    if (shape != SpriteShape::None)
        image->sprite = Sprite::Shape(shape);
    return image;
}

Text* UiBuilder::Label(const std::string& name, GameObject* parent, const std::string& text, int size,
                       TextAnchor alignment, Color color) {
    auto* label = Fill(name, parent)->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = FontStyle::Bold;
    label->alignment = alignment;
    label->color = color;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    return label;
}

Button* UiBuilder::ButtonAt(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                            Color color) {
    GameObject* go = Rect(name, parent, at, offset, size);
    Paint(go, color);
    return go->AddComponent<Button>();
}

void UiBuilder::AddMarker(Button& button, const std::string& caption, int captionSize) {
    // A button from ButtonAt has no children yet, so the marker becomes child 0 and the caption
    // child 1. The marker covers the whole button and would take its presses if it stayed a
    // raycast target.
    GameObject* marker = Fill("Selected", &button.gameObject());
    Paint(marker, theme::kAccent, SpriteShape::RoundedRect)->raycastTarget = false;
    marker->SetActive(false);
    Label("Label", &button.gameObject(), caption, captionSize);
}

UiBuilder::Modal UiBuilder::MakeModal(const std::string& name, GameObject* parent, Vector2 boxSize,
                                      const std::string& title) {
    GameObject* panel = Fill(name, parent);
    Paint(panel, theme::kDim, SpriteShape::None); // catches the taps meant for what lies below
    GameObject* box = Rect("Box", panel, {0.5f, 0.5f}, {0, 0}, boxSize);
    Paint(box, theme::kBar);
    Text* heading = Label("Title", box, title, 30);
    auto* rt = heading->GetComponent<RectTransform>();
    // The label filled the box until now; these anchors pin it to the top edge at full width, and
    // the pivot makes its 70 units hang down from there.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 70};
    return {panel, box};
}

} // namespace bf

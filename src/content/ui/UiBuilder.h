#pragma once
// Builds interface widgets in the game's one look (content/ui/UiTheme.h). Every element is
// a rect centred on an anchor point of its parent (`at`, 0..1 on each axis) and moved by
// `offset` canvas units, or one that fills its parent. The logo, the menu, the HUD, the
// result panels and the spawn map are all built with it.
#include <string>
#include <utility>

#include "content/ui/UiTheme.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

class Engine;
class GameObject;

class UiBuilder {
public:
    explicit UiBuilder(Engine& engine) : engine_(engine) {}

    GameObject* Rect(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size);
    GameObject* Fill(const std::string& name, GameObject* parent);
    // An image of `color`; SpriteShape::None paints a plain rectangle.
    Image* Paint(GameObject* go, Color color, SpriteShape shape = SpriteShape::RoundedRect);
    // A bold caption filling `parent`, never wrapped.
    Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = theme::kText);

    // A painted button whose click runs `onClick`, bound to `owner`'s lifetime.
    template <class Fn>
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                       Color color, const Object* owner, Fn&& onClick) {
        auto* button = ButtonAt(name, parent, at, offset, size, color);
        button->onClick.AddListener(owner, std::forward<Fn>(onClick));
        return button;
    }
    // A plate button whose child 0 is its selected marker (an accent frame, hidden until
    // marked) and child 1 its caption.
    template <class Fn>
    Button* Marked(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                   const std::string& caption, int captionSize, const Object* owner, Fn&& onClick) {
        Button* button = MakeButton(name, parent, at, offset, size, theme::kPlate, owner, std::forward<Fn>(onClick));
        AddMarker(*button, caption, captionSize);
        return button;
    }

    // A full-screen dimmer with a centred box: the frame of a modal panel.
    struct Modal {
        GameObject* panel;
        GameObject* box;
    };
    Modal MakeModal(const std::string& name, GameObject* parent, Vector2 boxSize, const std::string& title);

    Engine& engine() const { return engine_; }

private:
    Button* ButtonAt(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size, Color color);
    void AddMarker(Button& button, const std::string& caption, int captionSize);

    Engine& engine_;
};

} // namespace bf

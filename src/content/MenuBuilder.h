#pragma once
// The game's interface kit: the helpers that build its widgets in its look (MenuTheme.h),
// shared by the logo, the menu scene, and the settings body and layout editor that the
// match's settings panel reuses; the HUD, the result panels and the spawn map build with
// it too.
#include <string>

#include "content/MenuTheme.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace bf {

class Engine;
class Image;

namespace menukit {

// Every element is a rect centred on an anchor point of its parent (`at`, 0..1 on each
// axis) and moved by `offset` canvas units, or one that fills its parent. Widgets that
// take a handler bind it to its owner as UIEvent::AddListener does: `handler` is a member
// function of Owner (or a callable taking Owner&), run with `bound...` on the owner, and
// quiet once the owner is destroyed.
class MenuBuilder {
public:
    explicit MenuBuilder(Engine& engine) : engine_(engine) {}

    GameObject* Rect(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size);
    GameObject* Fill(const std::string& name, GameObject* parent);
    // A fill inset by `margin` on every side.
    GameObject* Inset(const std::string& name, GameObject* parent, float margin);
    Image* Paint(GameObject* go, Color color, SpriteShape shape = SpriteShape::RoundedRect);
    // A bold label filling its parent, on one line.
    Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = kText);
    // A painted button, without a handler or with one.
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                       Color color);
    template <class Owner, class Handler, class... Bound>
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                       Color color, Owner* owner, Handler handler, Bound... bound) {
        Button* button = MakeButton(name, parent, at, offset, size, color);
        button->onClick.AddListener(owner, handler, bound...);
        return button;
    }
    // A button whose child 0 is its selected marker (hidden until marked: an accent fill,
    // or with `framed` an accent frame round a plate-coloured inlay) and child 1 its
    // caption. Bind its onClick after.
    Button* Marked(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                   const std::string& caption, int captionSize, bool framed = false);
    // A horizontal 0..1 slider: a track, an accent fill and a round handle; `handler` runs
    // at every change (with the value after `bound...`, if it takes one).
    Slider* MakeSlider(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size);
    template <class Owner, class Handler, class... Bound>
    Slider* MakeSlider(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                       Owner* owner, Handler handler, Bound... bound) {
        Slider* slider = MakeSlider(name, parent, at, offset, size);
        slider->onValueChanged.AddListener(owner, handler, bound...);
        return slider;
    }
    // An on/off switch of two faces in the same place, children "Off" and "On"; pressing
    // a face asks for the other state (`handler(bound..., 1)` on the off face, 0 on the
    // on face). Both start hidden; the owner shows one.
    struct Switch {
        GameObject* off;
        GameObject* on;
    };
    Switch MakeSwitch(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset);
    template <class Owner, class Handler, class... Bound>
    Switch MakeSwitch(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Owner* owner,
                      Handler handler, Bound... bound) {
        Switch faces = MakeSwitch(name, parent, at, offset);
        faces.off->GetComponent<Button>()->onClick.AddListener(owner, handler, bound..., 1);
        faces.on->GetComponent<Button>()->onClick.AddListener(owner, handler, bound..., 0);
        return faces;
    }
    // A price button: a dark edge (the button) round a plate (child 0, in `plate`) whose
    // children are 0 a decoration (a gem on `gem` buttons, a shine otherwise), 1 the price
    // label, 2 a hidden marker reading `marker` and, on gem buttons, 3 a hidden check mark.
    // Bind its onClick after.
    Button* PriceButton(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                        bool gem, Color plate, const std::string& marker = "MAX");
    // A vertical list in a window of `size`: a viewport (a faint plate, clipped, taking
    // drags and the wheel) whose "Content" child, returned, is `contentHeight` high and
    // starts at its top. Place items from the content's top edge down.
    GameObject* ScrollList(const std::string& name, GameObject* parent, Vector2 at, Vector2 offset, Vector2 size,
                           float contentHeight);
    // A full-screen dimmer with a centred box: the frame of a modal panel.
    struct Modal {
        GameObject* panel;
        GameObject* box;
    };
    Modal MakeModal(const std::string& name, GameObject* parent, Vector2 boxSize, const std::string& title);

    Engine& engine() { return engine_; }

private:
    Engine& engine_;
};

// The height the menu's top banner takes on a 1280 × 720 canvas: what sits at the top of
// a menu screen starts below it.
float BannerRoom();

} // namespace menukit
} // namespace bf

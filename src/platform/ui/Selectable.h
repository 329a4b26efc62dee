#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace bf {

// Base of the widgets a player operates (buttons, toggles, sliders, input fields): an
// interactable switch, and a tint of the target graphic for each state, faded over
// colors.fadeDuration. A widget is usable only while interactable, enabled, active and
// allowed by every CanvasGroup above it; otherwise it shows the disabled colour and
// ignores pointers.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

    ColorBlock colors;
    Ref<Graphic> targetGraphic; // the object's own graphic when not set

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsInteractable() const;
    State currentState() const { return state_; }
    bool isPointerDown() const { return !down_.empty(); }
    bool isPointerInside() const { return !inside_.empty(); }
    Graphic* target() const;
    bool IsNavigationFocus() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

    // Keyboard focus, given by a press on the widget or EventSystem::SetSelectedGameObject.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Each key and text event of a frame while selected, before Update.
    virtual void OnSelectedInput(const InputEvent& /*event*/) {}
    // While true the desktop controls leave the keyboard alone (a text field is typing).
    virtual bool capturesKeyboard() const { return false; }

    // Called by the UI's layout pass every frame, before the element's children are laid
    // out, with the verdict of the CanvasGroups above: brings the tint up to date.
    virtual void OnLayout(bool groupsAllowInteraction);

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<int> down_, inside_; // pointer ids
    State state_ = State::Normal;
    bool stateShown_ = false;
    bool interactable_ = true;
};

} // namespace bf

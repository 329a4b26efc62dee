#pragma once
// Delivers the pointers of one engine (the mouse, every touch, and virtual pointers
// injected by the desktop controls, the automation driver or a test) to the UI: the
// topmost raycast target under a pointer receives it, and the event travels up the
// hierarchy to the first object that handles it (IPointerDownHandler, IDragHandler…).
// Dispatch happens in OnPreUpdate, so every Update of the frame sees its result. The
// object pressed owns the pointer until it is released: it gets the pointer-up wherever
// that happens, and a click only if the release is over it again.
//
// A controller's D-pad moves the focus between the widgets a tap would reach, and A
// presses the focused one, so menus work without a mouse.
//
// [SECTION] Injecting   PointerDown, PointerMove, PointerUp, PointerCancel
// [SECTION] Queries     RaycastTop, IsPointerOverGameObject, selection, navigation
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class Engine;
class GameObject;
class InputSystem;
class Selectable;
class UISystem;

class EventSystem final : public Subsystem {
public:
    EventSystem(Engine& engine, UISystem& ui, InputSystem& input);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Pixels a pressed pointer moves before a drag begins (for handlers that want one).
    float dragThreshold = 10.0f;

    // --- [SECTION] Injecting ---------------------------------------------------------------
    // Pointer events in screen pixels (origin bottom-left), dispatched at the next
    // OnPreUpdate after this frame's device events, in the order given. Use any id that
    // is not a finger's or the mouse's (kVirtualPointerBase and up).
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // Lets go without a click, as when the system takes a touch away.
    void PointerCancel(int pointerId);
    // The mouse wheel turns by `notches` with the mouse at `position` (IScrollHandler).
    void Scroll(Vector2 position, Vector2 notches);

    // --- [SECTION] Queries -----------------------------------------------------------------
    // The topmost raycast target under a screen point, with the UI laid out afresh.
    GameObject* RaycastTop(Vector2 position);
    // Whether the pointer is over a raycast target (gameplay skips a shot that tapped a button).
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // The pointer's state, or null when the event system has not seen it.
    const PointerEventData* pointer(int pointerId) const;

    // The widget with keyboard focus. Selecting another calls OnDeselect and OnSelect.
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);
    // True while a text field takes the keys, and on the frame it gave them back.
    bool keyboardCaptured() const;
    // The widget the D-pad moved to, shown highlighted until a pointer selects another.
    GameObject* navigationFocus() const { return navigated_ ? selected_.Get() : nullptr; }

    void OnPreUpdate() override;

private:
    enum class Phase : uint8_t { Down, Move, Up, Cancel, Scroll };
    struct PointerInput {
        int id;
        Phase phase;
        Vector2 position;
        Vector2 scroll{0, 0}; // Scroll only
    };
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered; // the object under the pointer and its ancestors
    };

    void Process(const PointerInput& in);
    void DeliverScroll(const PointerInput& in);
    void UpdateHover(Pointer& p, GameObject* hit);
    void DragStep(PointerEventData& d);
    void Release(PointerEventData& d, GameObject* hit, bool click);
    void EnsureLayout();
    void Navigate();
    void MoveFocus(Vector2 direction);
    Selectable* SelectedWidget() const;

    Engine& engine_;
    UISystem& ui_;
    InputSystem& input_;
    std::unordered_map<int, Pointer> pointers_;
    std::vector<PointerInput> injected_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool navigated_ = false;
    bool layoutStale_ = true;
    int64_t layoutFrame_ = -1;
    int64_t keyboardFrame_ = -1;
};

} // namespace bf

/*
 * Turns a frame's device events, plus whatever was injected, into one ordered list and plays it
 * through a per-pointer state record that lives from one frame to the next. Each step lays the UI
 * out if needed, raycasts, then updates hover, press, drag and click, calling handlers found by
 * climbing from the hit object. Keys go to the selected widget after the pointers, and controller
 * navigation comes last, so both see the selection the pointers left. Handlers can move, hide or
 * destroy UI, so code that ran them marks the layout stale and the next raycast lays out again.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/IScrollHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace bf {

namespace {

// The enabled components of `go` that implement I, as weak references: a handler may
// destroy its neighbours.
template <class I>
std::vector<Ref<Component>> HandlersOn(const GameObject& go) {
    // Disabled components and inactive objects yield nothing, so HandlerOf climbs past them to the
    // next ancestor that can respond.
    std::vector<Ref<Component>> out;
    if (!go.activeInHierarchy())
        return out;
    for (const auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            out.emplace_back(c.get());
    return out;
}

// The first object from `start` up that handles I.
template <class I>
GameObject* HandlerOf(GameObject* start) {
    // The climb starts at `start` itself, so an object that handles the event takes it before its
    // parents do. A null start, as when the raycast hit nothing, gives null.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<I>(t->gameObject()).empty())
            return &t->gameObject();
    return nullptr;
}

// Calls every handler of I on `target` itself; returns whether there was one.
template <class I, class Fn>
bool ExecuteOn(GameObject* target, Fn&& call) {
    if (!target)
        return false;
    // The list is fixed before the first call, so components added by a handler wait for the next
    // event. Each one is checked again just before its turn, because an earlier handler may have
    // destroyed or disabled it.
    const auto handlers = HandlersOn<I>(*target);
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled())
            call(*dynamic_cast<I*>(c));
    return !handlers.empty();
}

} // namespace

EventSystem::EventSystem(Engine& engine, UISystem& ui, InputSystem& input)
    : engine_(engine), ui_(ui), input_(input) {}

// ---------------------------------------------------------------------------------------
// Injecting

void EventSystem::PointerDown(int id, Vector2 p) { injected_.push_back({id, Phase::Down, p}); }
void EventSystem::PointerMove(int id, Vector2 p) { injected_.push_back({id, Phase::Move, p}); }
void EventSystem::PointerUp(int id, Vector2 p) { injected_.push_back({id, Phase::Up, p}); }
// The position is a filler: Process lets a known pointer go at the last position it had and
// ignores this one.
void EventSystem::PointerCancel(int id) { injected_.push_back({id, Phase::Cancel, {0, 0}}); }
// Carries the mouse's id, but Process diverts scrolls before it looks up a pointer, so the mouse's
// press and hover state stay as they were.
void EventSystem::Scroll(Vector2 p, Vector2 notches) {
    injected_.push_back({kMousePointerId, Phase::Scroll, p, notches});
}

// ---------------------------------------------------------------------------------------
// Queries

GameObject* EventSystem::RaycastTop(Vector2 position) {
    EnsureLayout();
    return ui_.Raycast(position);
}

// Reads the hover left by the last dispatch and casts no new ray. A finger that has lifted has no
// record any more, so the answer is then false.
bool EventSystem::IsPointerOverGameObject(int id) const {
    const PointerEventData* d = pointer(id);
    return d && d->pointerEnter;
}

// The result points into the map: it shows later changes to that pointer and dangles once the
// record is erased, which happens when a non-mouse pointer is released or cancelled. Don't keep it
// across frames.
const PointerEventData* EventSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// A hidden object stays in `selected_` but counts as no widget here, so it receives no keys until
// it is active again.
Selectable* EventSystem::SelectedWidget() const {
    GameObject* go = selected_.Get();
    return go && go->activeInHierarchy() ? go->GetComponent<Selectable>() : nullptr;
}

bool EventSystem::keyboardCaptured() const {
    const Selectable* s = SelectedWidget();
    // `keyboardFrame_` covers the frame in which a key made the widget stop capturing: gameplay
    // running later in that frame must not act on the same key.
    return (s && s->capturesKeyboard()) || keyboardFrame_ == engine_.time().frameCount;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A nested change would run inside the half-finished one, between OnDeselect and OnSelect, so
    // it is refused and the selection in progress goes on.
    if (selecting_) {
        spdlog::error("EventSystem::SetSelectedGameObject('{}') called from OnSelect or OnDeselect; "
                      "change the selection after the handler returns",
                      go ? go->name() : "null");
        return;
    }
    if (go == selected_.Get())
        return;
    selecting_ = true;
    // Any real change drops the D-pad highlight; MoveFocus sets the flag again after calling this.
    // Selecting the same object returned above, so tapping the focused widget keeps its highlight.
    navigated_ = false;
    if (GameObject* old = selected_.Get())
        for (Selectable* s : old->GetComponents<Selectable>())
            s->OnDeselect();
    // Assigned between the two rounds of calls: OnDeselect still finds the old object selected,
    // OnSelect already finds the new one.
    selected_ = go;
    if (go)
        for (Selectable* s : go->GetComponents<Selectable>())
            s->OnSelect();
    selecting_ = false;
    layoutStale_ = true;
}

// ---------------------------------------------------------------------------------------
// Dispatch

void EventSystem::EnsureLayout() {
    // One layout serves the whole frame until something marks it stale, so a run of pointer moves
    // that trigger no handler costs a single layout.
    const int64_t frame = engine_.time().frameCount;
    if (!layoutStale_ && layoutFrame_ == frame)
        return;
    ui_.Layout();
    layoutFrame_ = frame;
    layoutStale_ = false;
}

// Gathers the inputs first and processes them afterwards: the cancel for a locked mouse, then
// device events in their order, then injected ones.
void EventSystem::OnPreUpdate() {
    std::vector<PointerInput> inputs;
    const bool locked = Cursor::Of(engine_).lockState == CursorLockMode::Locked;
    // A locked mouse steers the camera; it lets go of whatever it held in the UI.
    if (auto it = pointers_.find(kMousePointerId);
        locked && it != pointers_.end() && (it->second.data.pressed || !it->second.hovered.empty()))
        inputs.push_back({kMousePointerId, Phase::Cancel, {0, 0}});

    std::vector<const InputEvent*> keyboard;
    for (const InputEvent& e : input_.frameEvents()) {
        switch (e.type) {
        case InputEventType::MouseMove:
            if (!locked)
                inputs.push_back({kMousePointerId, Phase::Move, e.position});
            break;
        case InputEventType::MouseDown:
            if (!locked && e.button == kMouseLeft)
                inputs.push_back({kMousePointerId, Phase::Down, e.position});
            break;
        case InputEventType::MouseUp:
            if (!locked && e.button == kMouseLeft)
                inputs.push_back({kMousePointerId, Phase::Up, e.position});
            break;
        case InputEventType::Scroll:
            if (!locked)
                inputs.push_back({kMousePointerId, Phase::Scroll, input_.state().mousePosition, e.delta});
            break;
        case InputEventType::TouchDown: inputs.push_back({e.id, Phase::Down, e.position}); break;
        case InputEventType::TouchMove: inputs.push_back({e.id, Phase::Move, e.position}); break;
        case InputEventType::TouchUp: inputs.push_back({e.id, Phase::Up, e.position}); break;
        case InputEventType::TouchCancel: inputs.push_back({e.id, Phase::Cancel, e.position}); break;
        case InputEventType::FocusLost:
            // Once focus is gone the releases may never arrive, so pressed pointers, virtual ones
            // included, are let go without a click.
            for (auto& [id, p] : pointers_)
                if (p.data.pressed)
                    inputs.push_back({id, Phase::Cancel, p.data.position});
            break;
        case InputEventType::KeyDown:
        case InputEventType::Text: keyboard.push_back(&e); break;
        default: break;
        }
    }
    // The queue is emptied before anything is processed, so an event injected by a handler lands
    // in the next frame's batch instead of extending this one.
    inputs.insert(inputs.end(), injected_.begin(), injected_.end());
    injected_.clear();
    for (const PointerInput& in : inputs)
        Process(in);

    // Looked up after the pointers ran, so a press that selects a text field also gives it the
    // keys of the same frame.
    if (Selectable* s = SelectedWidget(); s && !keyboard.empty()) {
        Ref<Selectable> target(s);
        // Sampled before delivery, because one of these keys may end the editing, and the frame
        // must still count as captured. The weak reference stops delivery if a key destroys the
        // widget.
        const bool captures = s->capturesKeyboard();
        for (const InputEvent* e : keyboard)
            if (Selectable* live = target.Get())
                live->OnSelectedInput(*e);
        if (captures)
            keyboardFrame_ = engine_.time().frameCount;
        layoutStale_ = true;
    }
    Navigate();
}

void EventSystem::Navigate() {
    const InputState& s = input_.state();
    constexpr std::pair<GamepadButton, Vector2> kDirections[] = {{GamepadButton::DPadUp, {0, 1}},
                                                                 {GamepadButton::DPadDown, {0, -1}},
                                                                 {GamepadButton::DPadLeft, {-1, 0}},
                                                                 {GamepadButton::DPadRight, {1, 0}}};
    // One move per frame: with two directions down, the first in the table wins. The focus is read
    // after the move, so A in the same frame presses the newly focused widget.
    for (const auto& [button, direction] : kDirections)
        if (s.padDown[static_cast<size_t>(button)]) {
            MoveFocus(direction);
            break;
        }
    GameObject* focus = navigationFocus();
    if (!focus || !s.padDown[static_cast<size_t>(GamepadButton::A)])
        return;
    // A tap at the widget's centre, so that it clicks exactly as a finger would.
    const Vector2 centre = RectTransform::PlacementOf(*focus).canvasRect().center();
    // An id of its own keeps this tap apart from pointers already held. The Up erases its record,
    // so nothing remains between taps.
    constexpr int kNavigationPointer = kVirtualPointerBase + 999;
    Process({kNavigationPointer, Phase::Down, centre});
    Process({kNavigationPointer, Phase::Up, centre});
}

void EventSystem::MoveFocus(Vector2 direction) {
    EnsureLayout();
    GameObject* from = navigationFocus();
    const Vector2 origin = from ? RectTransform::PlacementOf(*from).canvasRect().center() : Vector2(0, 0);
    // A copy, so sorting it leaves the registry alone.
    std::vector<Selectable*> widgets = ui_.Selectables();
    // The registry has no order; ties go to the oldest widget, the same on every run.
    std::sort(widgets.begin(), widgets.end(),
              [](Selectable* a, Selectable* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    GameObject* best = nullptr;
    float bestScore = Mathf::Infinity;
    for (Selectable* widget : widgets) {
        GameObject& go = widget->gameObject();
        if (&go == from || !widget->IsInteractable())
            continue;
        const Vector2 centre = RectTransform::PlacementOf(go).canvasRect().center();
        const GameObject* hit = ui_.Raycast(centre);
        if (!hit || !hit->transform().IsChildOf(go.transform()))
            continue; // covered or hidden: a tap would not reach it
        float score;
        if (!from) {
            // The lowest score wins, and height outweighs x. A widget at (100, 900) scores 100 -
            // 3686400 = -3686300 and beats one at (50, 800), which scores -3276750.
            score = centre.x - centre.y * 4096; // nothing focused yet: start at the top left
        } else {
            const Vector2 d = centre - origin;
            const float along = glm::dot(d, direction);
            // Widgets behind the focus or exactly level with it are no candidates, so at the edge
            // of a menu the focus stays put.
            if (along <= 0)
                continue;
            // Sideways distance counts double. Moving right, a widget 100 straight ahead scores
            // 100; one 60 ahead and 30 to the side scores 60 + 2 * 30 = 120 and loses.
            score = along + 2 * glm::length(d - direction * along); // straight ahead beats off to the side
        }
        if (score < bestScore) {
            bestScore = score;
            best = &go;
        }
    }
    if (best) {
        SetSelectedGameObject(best);
        // Must follow the call above, which clears the flag when the selection changes.
        navigated_ = true;
        layoutStale_ = true;
    }
}

void EventSystem::DeliverScroll(const PointerInput& in) {
    EnsureLayout();
    // A temporary record made for this one event. With no scroll handler at or above the hit,
    // nothing is called.
    PointerEventData d;
    d.position = in.position;
    d.scrollDelta = in.scroll;
    d.pointerEnter = ui_.Raycast(in.position);
    ExecuteOn<IScrollHandler>(HandlerOf<IScrollHandler>(d.pointerEnter.Get()),
                              [&](IScrollHandler& h) { h.OnScroll(d); });
    layoutStale_ = true;
}

void EventSystem::Process(const PointerInput& in) {
    if (in.phase == Phase::Scroll) // the wheel presses nothing: no pointer state
        return DeliverScroll(in);
    auto [it, created] = pointers_.try_emplace(in.id);
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    if (created) {
        // Starting at the event's own position makes the first delta zero rather than a jump from
        // the default position.
        d.pointerId = in.id;
        d.position = in.position;
    }
    // Handled before the position is updated, so handlers read the pointer's last real position
    // and not the cancel's filler. The mouse keeps its record because it still exists after
    // letting go; other ids are forgotten. Cancelling an unknown id falls through to the switch,
    // which calls no handler.
    if (in.phase == Phase::Cancel && !created) {
        Release(d, nullptr, false);
        UpdateHover(p, nullptr);
        if (in.id != kMousePointerId)
            pointers_.erase(in.id);
        return;
    }
    d.delta = in.position - d.position;
    d.position = in.position;
    EnsureLayout();
    GameObject* hit = in.phase == Phase::Cancel ? nullptr : ui_.Raycast(in.position);

    switch (in.phase) {
    case Phase::Down: {
        if (d.pressed) // a second press without a release: the first one is over
            Release(d, nullptr, false);
        UpdateHover(p, hit);
        d.pressed = true;
        d.dragging = false;
        d.eligibleForClick = true;
        d.pressPosition = in.position;
        // Keyboard focus follows presses: onto a widget, or away from every widget.
        GameObject* widget = nullptr;
        // The nearest interactable widget at or above the hit takes the focus, so pressing a
        // button's label selects the button. With none found, null clears the selection.
        for (Transform* t = hit ? &hit->transform() : nullptr; t && !widget; t = t->parent())
            for (Selectable* s : t->gameObject().GetComponents<Selectable>())
                if (s->IsInteractable())
                    widget = &t->gameObject();
        SetSelectedGameObject(widget);

        GameObject* press = HandlerOf<IPointerDownHandler>(hit);
        ExecuteOn<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // An object that handles clicks but not presses still owns the press, or Release would
        // have nothing to match the click against.
        d.pointerPress = press ? press : HandlerOf<IPointerClickHandler>(hit);
        // Found separately from the press, so a button inside a scrolling list can be pressed
        // while the list stands ready to take over as a drag; DragStep decides between them.
        d.pointerDrag = HandlerOf<IDragHandler>(hit);
        layoutStale_ = true;
        break;
    }
    case Phase::Move:
        UpdateHover(p, hit);
        DragStep(d);
        break;
    case Phase::Up:
        if (d.delta != Vector2(0, 0))
            DragStep(d); // the release carries the last bit of movement
        Release(d, hit, true);
        // A lifted finger hovers over nothing, so it leaves its objects before its record goes.
        // Erasing ends `p` and `d`, so nothing may use them afterwards. The mouse stays and hovers
        // over whatever it was released on.
        if (in.id != kMousePointerId) {
            UpdateHover(p, nullptr);
            pointers_.erase(in.id);
        } else {
            UpdateHover(p, hit);
        }
        break;
    case Phase::Cancel:
        if (in.id != kMousePointerId)
            pointers_.erase(in.id);
        break;
    case Phase::Scroll: break; // delivered before
    }
}

void EventSystem::DragStep(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!d.pressed || !drag)
        return;
    if (!d.dragging) {
        bool immediate = false;
        // One handler that declines the threshold is enough to start the drag at once. Otherwise,
        // with the default of 10, a press at (100, 100) moved to (106, 107) has gone about 9.2 and
        // waits, while (106, 108) is exactly 10 and begins.
        for (const Ref<Component>& ref : HandlersOn<IDragHandler>(*drag))
            immediate = immediate || !dynamic_cast<IDragHandler*>(ref.Get())->useDragThreshold();
        if (!immediate && glm::length(d.position - d.pressPosition) < dragThreshold)
            return;
        d.dragging = true;
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag that another object handles takes the press away from the pressed one.
        if (d.pointerPress && d.pointerPress.Get() != drag) {
            ExecuteOn<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    // Looked up again because OnBeginDrag or OnPointerUp may have destroyed the object. The
    // movement that starts a drag is also delivered as its first OnDrag.
    if (GameObject* live = d.pointerDrag.Get())
        ExecuteOn<IDragHandler>(live, [&](IDragHandler& h) { h.OnDrag(d); });
    layoutStale_ = true;
}

void EventSystem::Release(PointerEventData& d, GameObject* hit, bool click) {
    // Makes a stray release harmless, such as an Up whose press was already cancelled.
    if (!d.pressed)
        return;
    GameObject* press = d.pointerPress.Get();
    ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click handler is searched for from the object under the release, so pressing a button's
    // icon and releasing on its label still clicks the button.
    if (click && d.eligibleForClick && press && HandlerOf<IPointerClickHandler>(hit) == press)
        ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        ExecuteOn<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared after the handlers, so that up, click and end-drag still see the press and drag they
    // belong to.
    d.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    layoutStale_ = true;
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    std::vector<GameObject*> chain;
    // Hover covers the hit and its ancestors. Moving between two children of one panel exits the
    // first child and enters the second, while the panel stays hovered and hears nothing.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain.push_back(&t->gameObject());
    auto inChain = [&](GameObject* go) { return std::find(chain.begin(), chain.end(), go) != chain.end(); };

    const std::vector<Ref<GameObject>> old = std::move(p.hovered);
    p.hovered.clear();
    // Set before the exit calls, so an OnPointerExit handler can already see what the pointer
    // moved to. Exits run before enters.
    p.data.pointerEnter = hit;
    bool changed = false;
    for (const Ref<GameObject>& ref : old)
        if (GameObject* go = ref.Get(); go && !inChain(go)) {
            changed |= ExecuteOn<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
        }
    auto wasHovered = [&](GameObject* go) {
        return std::any_of(old.begin(), old.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
    };
    for (GameObject* go : chain) {
        if (!wasHovered(go))
            changed |= ExecuteOn<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
        p.hovered.emplace_back(go);
    }
    // Only a handler that ran can have changed the UI, so plain movement keeps the current layout.
    if (changed)
        layoutStale_ = true;
}

} // namespace bf

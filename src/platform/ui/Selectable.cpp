/*
 * Turns pointer events, focus and permissions into one visible state. The pointer handlers only
 * record ids, and OnLayout later derives the state from them and starts a colour fade when it has
 * changed. Several pointers may hold or hover over the widget at once, so it stays pressed until
 * the last one is gone.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"

namespace bf {

namespace {
// A repeated event for the same pointer counts once.
void Add(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}
// An unknown id is ignored, such as a release that comes after OnDisable emptied the lists.
void Remove(std::vector<int>& ids, int id) { std::erase(ids, id); }
} // namespace

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Selectable::IsNavigationFocus() const {
    const EventSystem* es = engine().Get<EventSystem>();
    return es && es->navigationFocus() == &gameObject();
}

Graphic* Selectable::target() const {
    return targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData& e) { Add(down_, e.pointerId); }
void Selectable::OnPointerUp(const PointerEventData& e) { Remove(down_, e.pointerId); }
void Selectable::OnPointerEnter(const PointerEventData& e) { Add(inside_, e.pointerId); }
void Selectable::OnPointerExit(const PointerEventData& e) { Remove(inside_, e.pointerId); }

void Selectable::OnEnable() { UISystem::Track(*this, true); }

void Selectable::OnDisable() {
    // Ids left here would show the widget as pressed or hovered when it is enabled again.
    down_.clear();
    inside_.clear();
    UISystem::Track(*this, false);
}

void Selectable::OnLayout(bool groupsAllowInteraction) {
    State state = State::Normal;
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted.
    if (!interactable_ || !groupsAllowInteraction)
        state = State::Disabled;
    else if (isPointerDown())
        state = State::Pressed;
    else if (isPointerInside() || IsNavigationFocus())
        state = State::Highlighted;
    // Without this the fade would be started anew on each layout pass.
    if (stateShown_ && state == state_)
        return;
    Graphic* graphic = target();
    // Leaves before the state is stored, so a graphic that appears later still gets its tint.
    if (!graphic)
        return;
    const Color c = state == State::Disabled      ? colors.disabledColor
                    : state == State::Pressed     ? colors.pressedColor
                    : state == State::Highlighted ? colors.highlightedColor
                                                  : colors.normalColor;
    const float m = colors.colorMultiplier;
    // The first state shows at once; later changes fade.
    graphic->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, stateShown_ ? colors.fadeDuration : 0.0f);
    state_ = state;
    stateShown_ = true;
}

} // namespace bf

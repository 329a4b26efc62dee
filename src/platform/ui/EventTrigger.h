#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/UIEvent.h"

namespace bf {

enum class EventTriggerType : uint8_t {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag
};

// Pointer events as a list of entries, each calling its listeners for one kind of
// event: a press-and-release area is a pointer-down entry and a pointer-up entry.
// Entries are kept in the order added; every entry of the kind runs.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Appends an entry of this kind with one listener bound to `owner`, as
    // UIEvent::AddListener binds it: quiet once the owner is destroyed.
    template <class Owner, class Method, class... Bound>
    void AddListener(EventTriggerType type, Owner* owner, Method method, Bound... bound) {
        Entry& entry = triggers.emplace_back();
        entry.eventID = type;
        entry.callback.AddListener(owner, std::move(method), std::move(bound)...);
    }
    // The same with a listener of no owner.
    void AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> callback);

    void OnPointerEnter(const PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(const PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(const PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(const PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

private:
    void Fire(EventTriggerType type, const PointerEventData& e);
};

} // namespace bf

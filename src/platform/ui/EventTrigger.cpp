#include "platform/ui/EventTrigger.h"

namespace bf {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> callback) {
    Entry& entry = triggers.emplace_back();
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
}

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& e) {
    // Listeners may add entries (a character binding the HUD); those wait for the next event.
    std::vector<UIEvent<const PointerEventData&>> callbacks;
    for (const Entry& entry : triggers)
        if (entry.eventID == type)
            callbacks.push_back(entry.callback);
    for (const auto& callback : callbacks)
        callback.Invoke(e);
}

} // namespace bf

#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace bf {

// A list of listeners a widget calls back (a button's onClick, a slider's onValueChanged).
// A listener added with an owner is skipped once the owner is destroyed, so handlers
// bound to a component never run on a dead one.
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Callback callback) { return Add(nullptr, std::move(callback)); }
    int AddListener(const Object* owner, Callback callback) { return Add(owner, std::move(callback)); }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l->id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Listeners added or removed by a listener take effect from the next call.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot)
            if (!l->owned || l->owner)
                l->callback(args...);
    }

private:
    struct Listener {
        int id;
        bool owned;
        Ref<Object> owner;
        Callback callback;
    };
    int Add(const Object* owner, Callback callback) {
        auto l = std::make_shared<Listener>(
            Listener{nextId_++, owner != nullptr, Ref<Object>(const_cast<Object*>(owner)), std::move(callback)});
        listeners_.push_back(std::move(l));
        return listeners_.back()->id;
    }
    std::vector<std::shared_ptr<const Listener>> listeners_;
    int nextId_ = 1;
};

} // namespace bf

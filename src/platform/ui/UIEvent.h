#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace bf {

// A list of listeners a widget calls back (a button's onClick, a slider's onValueChanged).
// Handlers of a component are bound to it, and go quiet once it is destroyed:
//
//     button->onClick.AddListener(this, &MainMenu::OnClickPlay);
//     button->onClick.AddListener(this, &MainMenu::ButtonModeGame, 2);     // bound argument first
//     slider->onValueChanged.AddListener(this, &Setting::OnVolume);        // takes the float
//     trigger->AddListener(EventTriggerType::PointerDown, this, &Hud::Fire);   // may skip the event
//
// The owner is the object the handler runs on, so the two cannot disagree.
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;

    // A listener of no owner (a test's counter, a closure over locals). Returns an id
    // for RemoveListener.
    int AddListener(Callback callback) {
        return Add(nullptr, [callback = std::move(callback)](Object*, Args... args) { callback(args...); });
    }
    // `method` (a member function of Owner, or a callable taking Owner& first) runs on
    // `owner` with `bound...` and then the event's arguments, or with `bound...` alone
    // when it takes no more. Never runs once `owner` is destroyed; a null owner adds
    // nothing and returns 0.
    template <class Owner, class Method, class... Bound>
        requires std::derived_from<Owner, Object>
    int AddListener(Owner* owner, Method method, Bound... bound) {
        constexpr bool withArgs = std::is_invocable_v<const Method&, Owner&, const Bound&..., Args...>;
        static_assert(withArgs || std::is_invocable_v<const Method&, Owner&, const Bound&...>,
                      "the handler must take the bound values, then the event's arguments or none");
        if (!owner)
            return 0;
        return Add(owner, [method, bound...](Object* o, Args... args) {
            Owner& self = *static_cast<Owner*>(o);
            if constexpr (withArgs)
                std::invoke(method, self, bound..., args...);
            else
                std::invoke(method, self, bound...);
        });
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l->id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Listeners whose owner died are dropped when the next one is added.
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Listeners added or removed by a listener take effect from the next call.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (!l->owned)
                l->call(nullptr, args...);
            else if (Object* owner = l->owner.Get())
                l->call(owner, args...);
        }
    }

private:
    struct Listener {
        int id;
        bool owned;
        Ref<Object> owner;
        std::function<void(Object*, Args...)> call; // receives the live owner
    };
    int Add(Object* owner, std::function<void(Object*, Args...)> call) {
        std::erase_if(listeners_, [](const auto& l) { return l->owned && !l->owner; });
        listeners_.push_back(std::make_shared<const Listener>(
            Listener{nextId_, owner != nullptr, Ref<Object>(owner), std::move(call)}));
        return nextId_++;
    }
    std::vector<std::shared_ptr<const Listener>> listeners_;
    int nextId_ = 1;
};

} // namespace bf

/*
 * Keeps the receiver list consistent while handlers change it: Remove only nulls an entry, and
 * Notify walks a copy, checks each entry against the live list before calling it, then erases the
 * dead ones.
 */
#include "platform/net/NetworkCallbackTargets.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace bf {

void NetworkCallbackTargets::Add(NetworkCallbacks* target) {
    if (!target)
        return;
    for (auto& t : targets_)
        if (t.target == target)
            return;
    auto* object = dynamic_cast<Object*>(target);
    targets_.push_back({target, Ref<Object>(object), object != nullptr});
}

void NetworkCallbackTargets::Remove(NetworkCallbacks* target) {
    for (auto& t : targets_)
        if (t.target == target)
            t.target = nullptr; // erased after the current notification, if one runs
}

void NetworkCallbackTargets::Notify(const std::function<void(NetworkCallbacks&)>& fn) {
    std::vector<Target> snapshot = targets_;
    for (auto& t : snapshot) {
        // A target that an earlier handler removed and added again matches its new entry, so it is
        // still called.
        bool stillThere = std::any_of(targets_.begin(), targets_.end(),
                                      [&](const Target& u) { return u.target == t.target; });
        if (t.target && stillThere && (!t.isObject || t.alive))
            fn(*t.target);
    }
    std::erase_if(targets_, [](const Target& t) { return !t.target || (t.isObject && !t.alive); });
}

} // namespace bf

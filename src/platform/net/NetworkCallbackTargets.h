#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/net/NetworkCallbacks.h"

namespace bf {

// Who hears a room client's callbacks. A target that is also an engine object is dropped
// on its own once destroyed.
class NetworkCallbackTargets {
public:
    void Add(NetworkCallbacks* target);
    // Takes effect at once, even for a notification under way.
    void Remove(NetworkCallbacks* target);
    // Calls `fn` on every target. Handlers may add or remove targets, even destroy
    // themselves: this walks a snapshot and skips those that went away meanwhile.
    void Notify(const std::function<void(NetworkCallbacks&)>& fn);

private:
    struct Target {
        NetworkCallbacks* target;
        Ref<Object> alive; // set when the target is an engine object
        bool isObject;
    };
    std::vector<Target> targets_;
};

} // namespace bf

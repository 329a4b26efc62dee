#pragma once
// A component that writes every hook it receives to a shared log as "label:Hook" and can
// run an action at any hook, so a test reads the exact order of calls and injects
// behaviour (destroy, add, deactivate…) at the moment it wants.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace bf::test {

using CallLog = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(std::string label_, CallLog& log_) : label(std::move(label_)), log(&log_) {}

    std::string label;
    CallLog* log;
    // Hook name ("Update", "OnDestroy"…) -> action run right after the hook is logged.
    std::map<std::string, std::function<void(Probe&)>> on;

    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void Update() override { Hit("Update"); }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }
    void OnApplicationQuit() override { Hit("OnApplicationQuit"); }
    void OnApplicationPause(bool paused) override { Hit(paused ? "Pause" : "Resume"); }

private:
    void Hit(const char* hook) {
        log->push_back(label + ":" + hook);
        auto it = on.find(hook);
        if (it == on.end())
            return;
        // A copy: the action may destroy this probe, and with it the map.
        auto action = it->second;
        action(*this);
    }
};

// The entries of `log` for the given hooks, in order.
inline CallLog Only(const CallLog& log, std::initializer_list<std::string_view> hooks) {
    CallLog out;
    for (const std::string& entry : log) {
        std::string_view hook = std::string_view(entry).substr(entry.find(':') + 1);
        for (std::string_view h : hooks)
            if (hook == h)
                out.push_back(entry);
    }
    return out;
}

} // namespace bf::test

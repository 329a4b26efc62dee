#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace bf {

class Component;
class Engine;

// Runs the timed sequences of one engine. Each sequence belongs to a component and
// dies with it; the scheduler only ever touches frames it owns.
class CoroutineScheduler {
public:
    // Moments of the frame at which waiting sequences are checked.
    enum class Phase { AfterFixedStep, AfterUpdate, EndOfFrame };

    explicit CoroutineScheduler(Engine& engine) : engine_(engine) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Takes the sequence and runs it at once up to its first wait.
    CoroutineHandle Start(Component& owner, Coroutine sequence);
    void Stop(CoroutineHandle handle);
    void StopAll(const Component& owner);
    // Ends every sequence at once; the engine's shutdown, after its objects are gone.
    void Clear();
    void Resume(Phase phase);
    bool IsRunning(CoroutineHandle handle) const;
    size_t Count() const;

private:
    struct Task {
        uint32_t id;
        Ref<Component> owner;
        Coroutine::Handle root;
        bool stopped = false;
    };
    Task* Find(uint32_t id);
    static Coroutine::promise_type& Leaf(const Task& task); // innermost nested sequence
    bool Ready(const Wait& wait, Phase phase) const;
    void Step(uint32_t id);
    void Collect();

    Engine& engine_;
    std::vector<Task> tasks_;
    uint32_t nextId_ = 1;
    // Above zero while sequence code or a wait condition runs: stopped sequences are only
    // marked then, and their frames freed once nothing of theirs is on the stack.
    int busy_ = 0;
};

} // namespace bf

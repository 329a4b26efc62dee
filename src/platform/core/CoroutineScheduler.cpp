#include "platform/core/CoroutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace bf {

void Coroutine::promise_type::unhandled_exception() {
    // Gameplay reports no errors; an exception escaping a sequence is a bug.
    spdlog::critical("unhandled exception in a timed sequence");
    std::terminate();
}

namespace detail {
void ArmWait(Wait& wait) {
    // The scheduler makes the sequence's own engine current before resuming it.
    const TimeState& time = Engine::Current().time();
    wait.afterFrame = time.frameCount;
    if (wait.kind == Wait::Kind::Seconds)
        wait.until += time.time;
    else if (wait.kind == Wait::Kind::RealSeconds)
        wait.until += time.realtimeSinceStartup;
}
} // namespace detail


CoroutineScheduler::~CoroutineScheduler() { Clear(); }

void CoroutineScheduler::Clear() {
    // Move out first: destroying a frame runs destructors of its locals, which may stop
    // or start sequences.
    std::vector<Task> tasks = std::move(tasks_);
    tasks_.clear();
    for (Task& t : tasks)
        if (t.root)
            t.root.destroy();
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine sequence) {
    Coroutine::Handle h = sequence.Release();
    if (!h)
        return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
        spdlog::warn("StartCoroutine: '{}' is inactive or being destroyed; start sequences on "
                     "live objects only", owner.gameObject().name());
        h.destroy();
        return {};
    }
    uint32_t id = nextId_++;
    tasks_.push_back(Task{id, Ref<Component>(&owner), h});
    Step(id);
    return {id};
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    if (Task* t = Find(handle.id))
        t->stopped = true;
    if (!busy_)
        Collect();
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (Task& t : tasks_)
        if (t.owner.Get() == &owner)
            t.stopped = true;
    if (!busy_)
        Collect();
}

CoroutineScheduler::Task* CoroutineScheduler::Find(uint32_t id) {
    // Tasks are appended with rising ids and removed in place, so they stay sorted.
    auto it = std::lower_bound(tasks_.begin(), tasks_.end(), id,
                               [](const Task& t, uint32_t key) { return t.id < key; });
    return it != tasks_.end() && it->id == id ? &*it : nullptr;
}

Coroutine::promise_type& CoroutineScheduler::Leaf(const Task& task) {
    Coroutine::promise_type* leaf = &task.root.promise();
    while (leaf->child)
        leaf = leaf->child;
    return *leaf;
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const Task& t) { return t.id == handle.id && !t.stopped; });
}

size_t CoroutineScheduler::Count() const {
    return std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.stopped; });
}

bool CoroutineScheduler::Ready(const Wait& wait, Phase phase) const {
    const TimeState& time = engine_.time();
    bool laterFrame = time.frameCount > wait.afterFrame;
    switch (wait.kind) {
    case Wait::Kind::None: return true;
    case Wait::Kind::NextFrame: return phase == Phase::AfterUpdate && laterFrame;
    case Wait::Kind::Seconds:
        return phase == Phase::AfterUpdate && laterFrame && time.time + kTimerSlack >= wait.until;
    case Wait::Kind::RealSeconds:
        return phase == Phase::AfterUpdate && laterFrame &&
               time.realtimeSinceStartup + kTimerSlack >= wait.until;
    case Wait::Kind::Until:
        return phase == Phase::AfterUpdate && laterFrame && wait.condition && wait.condition();
    case Wait::Kind::EndOfFrame: return phase == Phase::EndOfFrame;
    case Wait::Kind::FixedStep: return phase == Phase::AfterFixedStep;
    case Wait::Kind::Child: return false;
    }
    return false;
}

void CoroutineScheduler::Step(uint32_t id) {
    ++busy_;
    {
        EngineScope scope(engine_);
        Coroutine::Handle::from_promise(Leaf(*Find(id))).resume();
    }
    --busy_;
    // The resumed code may have started sequences and moved the tasks; look ours up again.
    if (Task* t = Find(id); t && t->root.done())
        t->stopped = true;
}

void CoroutineScheduler::Resume(Phase phase) {
    // Only sequences that exist now are resumed; ones started meanwhile wait for their turn.
    std::vector<uint32_t> ids;
    ids.reserve(tasks_.size());
    for (const Task& t : tasks_)
        ids.push_back(t.id);
    auto live = [this](uint32_t id) {
        Task* t = Find(id);
        return t && !t->stopped && t->owner;
    };
    ++busy_; // a WaitUntil condition may stop its own sequence: keep its frame until the end
    for (uint32_t id : ids)
        if (live(id) && Ready(Leaf(*Find(id)).wait, phase) && live(id))
            Step(id);
    --busy_;
    if (!busy_)
        Collect();
}

void CoroutineScheduler::Collect() {
    // By index, and busy: freeing a frame runs its locals' destructors, which may start or
    // stop sequences.
    ++busy_;
    for (size_t i = 0; i < tasks_.size(); ++i)
        if ((tasks_[i].stopped || !tasks_[i].owner) && tasks_[i].root)
            std::exchange(tasks_[i].root, nullptr).destroy();
    --busy_;
    std::erase_if(tasks_, [](const Task& t) { return !t.root; });
}

} // namespace bf

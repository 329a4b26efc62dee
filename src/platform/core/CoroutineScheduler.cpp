#include "platform/core/CoroutineScheduler.h"

#include <algorithm>
#include <exception>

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

namespace {
// Frame times and wait lengths are floats summed into doubles; a wait that lands within
// this of its end is over, instead of costing a whole extra frame to rounding.
constexpr double kTimeSlack = 1e-6;
} // namespace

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
    tasks_.push_back(Task{nextId_++, Ref<Component>(&owner), h});
    uint32_t id = tasks_.back().id;
    // Step by id: the sequence may start others and grow tasks_ while it runs.
    for (Task& t : tasks_)
        if (t.id == id) {
            Step(t);
            break;
        }
    return {id};
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    for (Task& t : tasks_)
        if (t.id == handle.id)
            t.stopped = true;
    if (!running_)
        Collect();
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (Task& t : tasks_)
        if (t.owner.Get() == &owner)
            t.stopped = true;
    if (!running_)
        Collect();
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
        return phase == Phase::AfterUpdate && laterFrame && time.time + kTimeSlack >= wait.until;
    case Wait::Kind::RealSeconds:
        return phase == Phase::AfterUpdate && laterFrame &&
               time.realtimeSinceStartup + kTimeSlack >= wait.until;
    case Wait::Kind::Until:
        return phase == Phase::AfterUpdate && laterFrame && wait.condition && wait.condition();
    case Wait::Kind::EndOfFrame: return phase == Phase::EndOfFrame;
    case Wait::Kind::FixedStep: return phase == Phase::AfterFixedStep;
    case Wait::Kind::Child: return false;
    }
    return false;
}

void CoroutineScheduler::Step(Task& task) {
    Coroutine::promise_type* leaf = &task.root.promise();
    while (leaf->child)
        leaf = leaf->child;
    uint32_t outer = running_;
    running_ = task.id;
    uint32_t id = task.id;
    {
        EngineScope scope(engine_);
        Coroutine::Handle::from_promise(*leaf).resume();
    }
    running_ = outer;
    // The resumed code may have appended tasks and moved the vector; find ours again.
    for (Task& t : tasks_)
        if (t.id == id && t.root.done())
            t.stopped = true;
}

void CoroutineScheduler::Resume(Phase phase) {
    // Only sequences that exist now are resumed; ones started meanwhile wait for their turn.
    std::vector<uint32_t> ids;
    ids.reserve(tasks_.size());
    for (const Task& t : tasks_)
        ids.push_back(t.id);
    for (uint32_t id : ids) {
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id == id; });
        if (it == tasks_.end() || it->stopped || !it->owner)
            continue;
        Coroutine::promise_type* leaf = &it->root.promise();
        while (leaf->child)
            leaf = leaf->child;
        if (Ready(leaf->wait, phase))
            Step(*it);
    }
    Collect();
}

void CoroutineScheduler::Collect() {
    auto dead = [](const Task& t) { return t.stopped || !t.owner; };
    for (Task& t : tasks_)
        if (dead(t) && t.root) {
            t.root.destroy();
            t.root = nullptr;
        }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), dead), tasks_.end());
}

} // namespace bf

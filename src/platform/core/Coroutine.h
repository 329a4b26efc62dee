#pragma once
// Timed sequences as C++20 coroutines. A component starts one with
// StartCoroutine(Method()); inside, `co_await` one of the waits below. The engine
// resumes it on the main loop and stops it when its object is deactivated or destroyed.
//
//     Coroutine Blink() {
//         co_await WaitForSeconds{0.5f};
//         renderer->SetEnabled(false);
//         co_await NextFrame{};
//     }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace bf {

namespace detail {
struct WaitTag {}; // base of every wait a sequence may co_await
} // namespace detail

// What a suspended sequence waits for.
struct Wait {
    enum class Kind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, FixedStep, Child };
    Wait(Kind k = Kind::None, double seconds = 0.0, std::function<bool()> c = {})
        : kind(k), until(seconds), condition(std::move(c)) {}
    Kind kind;
    double until;                    // Seconds / RealSeconds: a duration until armed, then the resume time
    int64_t afterFrame = 0;          // resume no earlier than the frame after this one
    std::function<bool()> condition; // Until: resume when it returns true
};

class Coroutine {
public:
    struct promise_type {
        Wait wait;
        promise_type* parent = nullptr; // awaiting sequence, when this one is nested
        promise_type* child = nullptr;  // nested sequence this one awaits

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToParent {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    promise_type* parent = h.promise().parent;
                    if (!parent)
                        return std::noop_coroutine();
                    parent->child = nullptr;
                    return std::coroutine_handle<promise_type>::from_promise(*parent);
                }
                void await_resume() noexcept {}
            };
            return ToParent{};
        }
        void return_void() {}
        void unhandled_exception();
        // Only the engine's waits and nested sequences may be awaited: the scheduler would
        // read a stale wait after any other awaitable.
        template <class A>
        A&& await_transform(A&& awaitable) noexcept {
            using T = std::remove_cvref_t<A>;
            static_assert(std::is_base_of_v<detail::WaitTag, T> || std::is_same_v<T, Coroutine>,
                          "co_await a wait (NextFrame, WaitForSeconds...) or a nested Coroutine");
            return std::forward<A>(awaitable);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, nullptr); }
    bool Done() const { return !handle_ || handle_.done(); }

    // `co_await Other()` runs the nested sequence at once and resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        awaiting.promise().wait = Wait(Wait::Kind::Child);
        awaiting.promise().child = &handle_.promise();
        handle_.promise().parent = &awaiting.promise();
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

namespace detail {
// Fills the waiting sequence's Wait from the engine's clock; defined with the engine.
void ArmWait(Wait& wait);

template <class Self>
struct WaitAwaiter : WaitTag {
    bool await_ready() const noexcept { return false; }
    // Out of line on purpose: when two branches await different waits, clang 14 at -O2
    // merges the inlined stores into the promise and then crashes splitting the coroutine.
    [[gnu::noinline]] void await_suspend(Coroutine::Handle h) {
        h.promise().wait = static_cast<const Self&>(*this).Make();
        ArmWait(h.promise().wait);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes after the next Update.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
    Wait Make() const { return {Wait::Kind::NextFrame}; }
};
// Resumes once this many seconds of scaled time have passed (paused at time scale 0).
struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    Wait Make() const { return {Wait::Kind::Seconds, seconds}; }
};
// Resumes once this many seconds of wall-clock time have passed: neither scaled nor
// clipped like the frame's delta.
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    Wait Make() const { return {Wait::Kind::RealSeconds, seconds}; }
};
// Resumes after the frame's rendering, before destruction and scene loads.
struct WaitForEndOfFrame : detail::WaitAwaiter<WaitForEndOfFrame> {
    Wait Make() const { return {Wait::Kind::EndOfFrame}; }
};
// Resumes after the next physics step and its contacts.
struct WaitForFixedUpdate : detail::WaitAwaiter<WaitForFixedUpdate> {
    Wait Make() const { return {Wait::Kind::FixedStep}; }
};
// Resumes, after an Update, on the first frame the condition holds.
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    Wait Make() const { return {Wait::Kind::Until, 0.0, condition}; }
};
// Resumes, after an Update, on the first frame the condition no longer holds.
struct WaitWhile : detail::WaitAwaiter<WaitWhile> {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    Wait Make() const {
        return {Wait::Kind::Until, 0.0, [c = condition] { return !c(); }};
    }
};

// Names a running sequence so that it can be stopped; zero is none.
struct CoroutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

} // namespace bf

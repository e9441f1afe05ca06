#pragma once
// Timed routines: C++20 coroutines owned by a behaviour. A routine body is an
// ordinary member function returning `Routine` that `co_await`s waits:
//
//     Routine Conversion(float t) {
//         co_await WaitForSeconds(t);   // game time: halts while time scale is 0
//         co_await WaitForRealSeconds(t);  // real time: runs at time scale 0 too
//         ...
//         co_await NextFrame();
//         co_await OtherRoutine();      // runs it and waits for its end
//     }
//
// Routines are resumed by the RoutineScheduler between frames; they never
// outlive their owner.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/time/coroutine.h"

namespace ss {

class RoutineScheduler;

struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

class Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineId id;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Routine frames come from size-class free lists: starting and ending
        // routines in a running game does not reach the general heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is simply dropped.
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits `seconds` of game time (scaled). Zero or less still waits one frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale: for what must go on
// while the world is held still (a story typed over a frozen level).
struct WaitForRealSeconds {
    float seconds;
    explicit WaitForRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame whatever the time scale, e.g. a background load.
template <class Predicate>
struct WaitUntil {
    // GCC 12 may destroy a co_await operand twice when the wait is over at
    // once; a predicate that owns nothing makes that harmless. Capture `this`
    // or plain pointers, never owning handles.
    static_assert(std::is_trivially_destructible_v<Predicate>,
                  "WaitUntil predicates must not own anything (capture this or pointers)");
    Predicate done;
    explicit WaitUntil(Predicate p) : done(std::move(p)) {}
    bool await_ready() { return done(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    static bool Check(void* self) { return static_cast<WaitUntil*>(self)->done(); }
};

void SchedulePolled(Routine::Handle h, bool (*check)(void*), void* self);

template <class Predicate>
void WaitUntil<Predicate>::await_suspend(Routine::Handle h) {
    SchedulePolled(h, &WaitUntil::Check, this);
}

}  // namespace ss

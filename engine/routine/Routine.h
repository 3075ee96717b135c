#pragma once
// Routines are C++20 coroutines over frames. Calling a routine function runs its body at once, up to
// its first wait; Routines::Start then hands the suspended body to the scheduler, which resumes it
// when the wait is over. Every wait lasts at least one frame (one fixed step for fixed waits), so a
// loop of waits can never hang a frame.
//
// A routine can wait for another one by awaiting it directly: `co_await Leg();` runs Leg at once
// and resumes the caller in the pass in which Leg ends (the next frame when Leg ends without
// waiting). Stopping a routine destroys its frame and those of the routines it awaits, without
// resuming them.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;
class Routine;
struct RoutinePromise;

// The list that resumes a routine: routines of components (and the runtime's own) after the
// frame's updates, or one of the main-thread dispatcher's micro-routine lists.
enum class RoutineList : uint8_t { Component = 0, MicroUpdate, MicroFixed, MicroEndOfFrame };

namespace routine_detail {

// What a wait is measured against.
enum class WaitPhase : uint8_t { Frame, EndOfFrame, FixedStep };
// The scheduler pass that resumes a wait.
enum class Slot : uint8_t { MicroFixed, Fixed, MicroUpdate, Frame, MicroEndOfFrame, EndOfFrame, Count };

struct WaitState {
    WaitPhase phase = WaitPhase::Frame;
    Slot slot = Slot::Frame;
    bool timed = false;
    bool realtime = false;
    double seconds = 0.0;
    double start = 0.0;  // clock when the wait began
    int64_t stamp = 0;   // pass counter when the wait began
    // Optional condition, polled once per pass once the wait may end.
    bool (*poll)(const void* ctx) = nullptr;
    const void* ctx = nullptr;
};

// Fills in the slot, pass stamp and start clock of a wait that begins now in `list`.
void StampWait(WaitState& w, RoutineList list);
// Suspends the innermost frame `h` of a routine on `w`.
void Suspend(std::coroutine_handle<RoutinePromise> h, const WaitState& w);
// One error line for a routine stopped by an exception.
void LogRoutineError(const std::exception_ptr& error, const Component* owner);

}  // namespace routine_detail

struct RoutinePromise {
    // Frames come from size-class free lists: routines start and end all through play, and a
    // frame freed by one is taken by the next of its size without touching the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() noexcept;
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // A nested routine hands control straight back to the routine that awaits it.
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    RoutinePromise& Root() noexcept {
        RoutinePromise* p = this;
        while (p->parent)
            p = p->parent;
        return *p;
    }

    RoutinePromise* parent = nullptr;
    // Kept on the outermost routine only: the innermost suspended frame, its wait and its list.
    std::coroutine_handle<RoutinePromise> leaf;
    routine_detail::WaitState wait;
    RoutineList list = RoutineList::Component;
    std::exception_ptr error;
    // Set once a routine that ended by an exception has been reported.
    bool errorReported = false;
};

// A routine's body. Move-only; destroying one that was never started destroys its frame.
class Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<RoutinePromise> h) noexcept : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Ended (or empty).
    bool Done() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<RoutinePromise> Release() noexcept { return std::exchange(_h, {}); }
    void Reset() noexcept;

    class NestedAwaiter;
    // Waits until this routine ends; a routine that already ended still costs one frame.
    NestedAwaiter operator co_await() && noexcept;

private:
    std::coroutine_handle<RoutinePromise> _h;
};

class Routine::NestedAwaiter {
public:
    explicit NestedAwaiter(Routine child) noexcept : _child(std::move(child)) {}
    // Only an exception thrown before the child's first wait skips the suspension.
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume();

private:
    Routine _child;
};

inline Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

inline Routine::NestedAwaiter Routine::operator co_await() && noexcept {
    return NestedAwaiter(std::move(*this));
}

}  // namespace engine

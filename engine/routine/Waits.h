#pragma once
// What a routine can wait for. Every wait lasts at least one frame (fixed waits: one fixed step),
// even when its condition already holds, so a routine that loops on waits always yields.
#include <coroutine>
#include <utility>

#include "engine/routine/Routine.h"

namespace engine {

namespace routine_detail {
inline WaitState MakeWait(WaitPhase phase) {
    WaitState w;
    w.phase = phase;
    return w;
}
}  // namespace routine_detail

// Resumes in the next frame (a fixed micro-routine: the next fixed step).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        routine_detail::Suspend(h, routine_detail::MakeWait(routine_detail::WaitPhase::Frame));
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the frame: this frame's when the wait begins before the end-of-frame pass,
// otherwise the next one's.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        routine_detail::Suspend(h, routine_detail::MakeWait(routine_detail::WaitPhase::EndOfFrame));
    }
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's FixedUpdate and physics; frames without a fixed step (time
// scale 0) do not end it.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        routine_detail::Suspend(h, routine_detail::MakeWait(routine_detail::WaitPhase::FixedStep));
    }
    void await_resume() const noexcept {}
};

// Scaled time: never ends while the time scale is 0.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        auto w = routine_detail::MakeWait(routine_detail::WaitPhase::Frame);
        w.timed = true;
        w.seconds = _seconds;
        routine_detail::Suspend(h, w);
    }
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// Real time, whatever the time scale.
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : _seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        auto w = routine_detail::MakeWait(routine_detail::WaitPhase::Frame);
        w.timed = true;
        w.realtime = true;
        w.seconds = _seconds;
        routine_detail::Suspend(h, w);
    }
    void await_resume() const noexcept {}

private:
    float _seconds;
};

// Polls `pred` once per frame, from the next frame on, until it returns true. The predicate lives
// in the routine's frame while it waits, so capturing costs no allocation.
template <class F>
class WaitUntil {
public:
    explicit WaitUntil(F pred) : _pred(std::move(pred)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        auto w = routine_detail::MakeWait(routine_detail::WaitPhase::Frame);
        w.poll = [](const void* self) {
            return static_cast<bool>(static_cast<const WaitUntil*>(self)->_pred());
        };
        w.ctx = this;
        routine_detail::Suspend(h, w);
    }
    void await_resume() const noexcept {}

private:
    mutable F _pred;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Polls `pred` once per frame, from the next frame on, while it returns true.
template <class F>
class WaitWhile {
public:
    explicit WaitWhile(F pred) : _pred(std::move(pred)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const {
        auto w = routine_detail::MakeWait(routine_detail::WaitPhase::Frame);
        w.poll = [](const void* self) {
            return !static_cast<bool>(static_cast<const WaitWhile*>(self)->_pred());
        };
        w.ctx = this;
        routine_detail::Suspend(h, w);
    }
    void await_resume() const noexcept {}

private:
    mutable F _pred;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace engine

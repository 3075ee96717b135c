#include "engine/routine/Routine.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

namespace {

// Frames up to kLargest bytes, in classes kGranule apart. The lists belong to the thread, as a
// routine lives on the thread that runs it. They are never emptied: a runtime torn down during
// exit may still free frames into them, and what they hold is at most the busiest moment's frames.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGranule;

struct FreeFrame {
    FreeFrame* next;
};

thread_local FreeFrame* t_frameLists[kClasses] = {};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;  // so that a frame used after its end is still caught
#else
constexpr bool kRecycleFrames = true;
#endif

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) {
    if (!kRecycleFrames || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FreeFrame*& head = t_frameLists[c];
    if (FreeFrame* f = head) {
        head = f->next;
        return f;
    }
    return ::operator new((c + 1) * kGranule);
}

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kRecycleFrames || size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = t_frameLists[ClassOf(size)];
    head = new (frame) FreeFrame{head};
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise* parent = h.promise().parent;
    if (!parent) return std::noop_coroutine();
    auto parentHandle = std::coroutine_handle<RoutinePromise>::from_promise(*parent);
    RoutinePromise& root = parent->Root();
    root.leaf = parentHandle;
    root.wait = {};
    return parentHandle;
}

void Routine::Reset() noexcept {
    if (!_h) return;
    auto h = std::exchange(_h, {});
    RoutinePromise& p = h.promise();
    // A routine that threw but was never started or awaited still gets its error line.
    if (h.done() && p.error && !p.errorReported) routine_detail::LogRoutineError(p.error, nullptr);
    h.destroy();
}

bool Routine::NestedAwaiter::await_ready() const noexcept {
    return _child._h && _child._h.done() && _child._h.promise().error;
}

void Routine::NestedAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    if (!_child._h || _child._h.done()) {
        // Ended without waiting: the caller still yields one frame.
        routine_detail::Suspend(h, routine_detail::WaitState{});
        return;
    }
    RoutinePromise& child = _child._h.promise();
    child.parent = &h.promise();
    RoutinePromise& root = h.promise().Root();
    root.leaf = child.leaf ? child.leaf : _child._h;
    root.wait = child.wait;
    // The child's wait began just now; measure it in the list of the routine that owns it.
    routine_detail::StampWait(root.wait, root.list);
}

void Routine::NestedAwaiter::await_resume() {
    if (!_child._h) return;
    std::exception_ptr error;
    if (_child._h.done()) {
        error = _child._h.promise().error;
        _child._h.promise().errorReported = true;
    }
    _child.Reset();
    if (error) std::rethrow_exception(error);
}

namespace routine_detail {

void Suspend(std::coroutine_handle<RoutinePromise> h, const WaitState& w) {
    RoutinePromise& root = h.promise().Root();
    root.wait = w;
    root.leaf = h;
    StampWait(root.wait, root.list);
}

void StampWait(WaitState& w, RoutineList list) {
    RoutineScheduler& s = RoutineScheduler::Get();
    const TimeState& time = Runtime::Current().time;
    switch (list) {
        case RoutineList::Component:
            w.slot = w.phase == WaitPhase::Frame        ? Slot::Frame
                     : w.phase == WaitPhase::EndOfFrame ? Slot::EndOfFrame
                                                        : Slot::Fixed;
            break;
        case RoutineList::MicroUpdate:
            w.slot = w.phase == WaitPhase::Frame        ? Slot::MicroUpdate
                     : w.phase == WaitPhase::EndOfFrame ? Slot::MicroEndOfFrame
                                                        : Slot::MicroFixed;
            break;
        case RoutineList::MicroFixed:
            w.slot = w.phase == WaitPhase::EndOfFrame ? Slot::MicroEndOfFrame : Slot::MicroFixed;
            break;
        case RoutineList::MicroEndOfFrame:
            w.slot = w.phase == WaitPhase::FixedStep ? Slot::MicroFixed : Slot::MicroEndOfFrame;
            break;
    }
    bool fixedSlot = w.slot == Slot::Fixed || w.slot == Slot::MicroFixed;
    if (fixedSlot)
        w.stamp = s.fixedSteps();
    else if (w.phase == WaitPhase::EndOfFrame)
        w.stamp = s.endOfFramePasses();
    else
        w.stamp = time.frameCount;
    w.start = w.realtime ? time.unscaledTime : (fixedSlot ? time.fixedTime : time.time);
}

void LogRoutineError(const std::exception_ptr& error, const Component* owner) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string prefix;
    if (IsAlive(owner)) {
        prefix = owner->TypeName() + ":: (" + (owner->gameObject() ? owner->gameObject()->name() : "") + ") ";
    }
    Log::Error(prefix + "Routine stopped by an exception: " + what);
}

}  // namespace routine_detail

}  // namespace engine

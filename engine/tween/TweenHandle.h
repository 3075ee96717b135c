#pragma once
// Small values naming a tween or a sequence. Every call on a handle whose tween has ended is a no-op
// and its queries read 0 (IsComplete still tells how it ended), so handles can be kept and killed
// freely, from inside the tween's own callbacks too. Setters return the handle for chaining; start
// values, relative and speed-based settings are read when the tween starts (ease, loops and callbacks
// may change at any time), and From() starts it at once, so it comes last in a chain.
//
// A routine waits for a tween with `co_await handle;` (or `co_await handle.WaitForCompletion();`):
// it resumes, at the earliest the next frame, once the tween has completed or been killed.
#include <cstdint>
#include <functional>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
namespace tween_detail {
struct TweenCore;
}

template <class Self>
class TweenHandleBase {
public:
    // Playing or paused, not yet completed or killed, and its target still exists.
    bool IsActive() const;
    // Reached its end (killed with completion counts; killed without, or by its target, does not).
    bool IsComplete() const;
    bool IsPlaying() const;
    // Seconds of one loop or of all loops (infinity when looping forever). Speed-based tweens
    // know theirs once started (see ForceInit).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;

    // Ends the tween, jumping to its end first (with its callbacks) when `complete`. A tween inside a
    // sequence is controlled by its sequence and cannot be killed on its own.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    Self Pause() const;
    Self Play() const;
    // Reads the start values now (a speed-based tween then knows its duration).
    Self ForceInit() const;

    Self SetEase(Ease ease) const;
    // Back overshoot, or Elastic amplitude and period.
    Self SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) const;
    // Eased by a curve over normalized time instead.
    Self SetEase(const AnimationCurve& curve) const;
    Self SetDelay(float seconds) const;
    // `loops` -1 repeats forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // True: on unscaled time, ignoring the time scale.
    Self SetUpdate(bool unscaled) const;
    // The duration given at creation is then a speed in units (degrees for rotations) per second.
    Self SetSpeedBased(bool speedBased = true) const;
    // The end value is an offset from the start value.
    Self SetRelative(bool relative = true) const;
    // The tween dies, without completing, when `target` is destroyed.
    Self SetTarget(Object* target) const;
    // Plays from the given value to the current one, jumping to the given value now.
    Self From() const;
    // Path tweens: faces the point `lookAhead` (a fraction of the path) ahead.
    Self SetLookAhead(float lookAhead, Vector3 up = Vector3::up()) const;

    Self OnStart(std::function<void()> fn) const;
    Self OnUpdate(std::function<void()> fn) const;
    Self OnStepComplete(std::function<void()> fn) const;
    Self OnComplete(std::function<void()> fn) const;
    // After any end but the death of its target.
    Self OnKill(std::function<void()> fn) const;

    auto WaitForCompletion() const {
        return WaitUntil([h = static_cast<const Self&>(*this)] { return !h.IsActive(); });
    }
    auto operator co_await() const { return WaitForCompletion(); }

    bool operator==(const TweenHandleBase& o) const {
        return _runtime == o._runtime && _index == o._index && _serial == o._serial;
    }

    // Internal: the handle of a pooled tween object.
    static Self FromCore(tween_detail::TweenCore* core);
    tween_detail::TweenCore* Core() const;

protected:
    uint64_t _runtime = 0;
    uint32_t _index = 0;
    uint32_t _serial = 0;
};

class TweenHandle : public TweenHandleBase<TweenHandle> {};

// A timeline of tweens and callbacks. Nested tweens belong to it: they play at their place on its
// timeline and die with it. It can change only until it first steps.
class SequenceHandle : public TweenHandleBase<SequenceHandle> {
public:
    // At the current end.
    SequenceHandle Append(const TweenHandle& tween) const;
    // At the time of the last tween or interval appended, inserted or joined.
    SequenceHandle Join(const TweenHandle& tween) const;
    SequenceHandle Insert(float atTime, const TweenHandle& tween) const;
    // At the start, moving everything else later.
    SequenceHandle Prepend(const TweenHandle& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> fn) const;
    SequenceHandle InsertCallback(float atTime, std::function<void()> fn) const;

    operator TweenHandle() const { return TweenHandle::FromCore(Core()); }
};

}  // namespace engine

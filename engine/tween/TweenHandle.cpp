/*
 * Resolves small value handles to pooled tween objects and passes calls on to them. A handle holds
 * a runtime generation, a pool index and a serial; Core() looks these up on each call and gives
 * null once the object has been recycled. Setters write straight into a live tween's parameters
 * and do nothing when it has ended, while work that reads or moves the target goes through
 * TweenManager. The sequence methods compute a time on the timeline and let TweenManager::Nest
 * check and place the tween.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/EaseFunctions.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween_detail::Fate;
using tween_detail::Kind;
using tween_detail::TweenCore;

namespace {

// Looks the manager up without creating it, so that querying an old handle has no side effects. A
// handle from an earlier runtime fails the generation test and resolves to nothing.
TweenManager* ManagerOf(uint64_t runtime) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt || rt->Generation() != runtime || !rt->HasState<TweenManager>()) return nullptr;
    return &rt->State<TweenManager>();
}

// A tween that is not yet running may still be configured.
bool Configurable(const TweenCore* t) {
    // Running and paused tweens pass too; setters that would come too late after start-up test
    // p.started themselves.
    return t && t->fate == Fate::Alive;
}

}  // namespace

template <class Self>
Self TweenHandleBase<Self>::FromCore(TweenCore* core) {
    Self h;
    if (core) {
        h._runtime = TweenManager::Get().runtime();
        h._index = core->index;
        h._serial = core->serial;
    }
    return h;
}

// The result may be a tween that has ended but still waits to be recycled, so callers that change
// it check its fate as well.
template <class Self>
TweenCore* TweenHandleBase<Self>::Core() const {
    if (_serial == 0) return nullptr;
    TweenManager* m = ManagerOf(_runtime);
    return m ? m->Resolve(_index, _serial) : nullptr;
}

template <class Self>
bool TweenHandleBase<Self>::IsActive() const {
    TweenManager* m = _serial ? ManagerOf(_runtime) : nullptr;
    return m && m->FateOf(_index, _serial) == Fate::Alive;
}

// A nested tween can reach its end while its sequence keeps it alive, so a live tween answers from
// its own flag. Once dead, the answer comes from its recorded fate, which can outlast the object.
template <class Self>
bool TweenHandleBase<Self>::IsComplete() const {
    TweenManager* m = _serial ? ManagerOf(_runtime) : nullptr;
    if (!m) return false;
    if (TweenCore* t = m->Resolve(_index, _serial); t && t->fate == Fate::Alive) return t->p.complete;
    return m->FateOf(_index, _serial) == Fate::Completed;
}

template <class Self>
bool TweenHandleBase<Self>::IsPlaying() const {
    TweenCore* t = Core();
    // IsActive is false for a null t, so it must be tested first. The root's flag counts because
    // Step looks at roots only; a tween still in its delay counts as playing.
    return IsActive() && !TweenManager::RootOf(*t).p.paused;
}

template <class Self>
float TweenHandleBase<Self>::Duration(bool includeLoops) const {
    TweenCore* t = Core();
    if (!t) return 0.0f;
    if (t->p.speedBased && !t->p.started) return 0.0f;  // not known before start-up
    double d = includeLoops ? TweenManager::FullDuration(*t) : TweenManager::LoopDuration(*t);
    return static_cast<float>(d);
}

template <class Self>
float TweenHandleBase<Self>::Elapsed(bool includeLoops) const {
    TweenCore* t = Core();
    if (!t) return 0.0f;
    // A nested tween has no clock of its own; it stands where its sequence last rendered it, with
    // -1 meaning not yet.
    double e = t->parent ? std::max(0.0, t->p.lastLocal) : t->p.elapsed;
    if (!includeLoops) {
        // Within the current loop; a finished tween stands at the end of its last one.
        double d = TweenManager::LoopDuration(*t);
        // With three loops of 2 s, 5 s elapsed reads as 5 - 2 * 2 = 1, but 6 s reads as 2 rather
        // than 0.
        if (t->p.complete || e >= TweenManager::FullDuration(*t))
            e = d;
        else if (d > 0.0)
            e -= std::floor(e / d) * d;
    }
    return static_cast<float>(std::max(0.0, e));
}

template <class Self>
float TweenHandleBase<Self>::ElapsedPercentage(bool includeLoops) const {
    TweenCore* t = Core();
    if (!t) return 0.0f;
    double d = includeLoops ? TweenManager::FullDuration(*t) : TweenManager::LoopDuration(*t);
    // Looping forever has no total, so the fraction of the current loop is given instead.
    if (std::isinf(d)) d = TweenManager::LoopDuration(*t), includeLoops = false;
    if (!(d > 0.0)) return t->p.complete ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(Elapsed(includeLoops) / d), 0.0f, 1.0f);
}

template <class Self>
int TweenHandleBase<Self>::CompletedLoops() const {
    TweenCore* t = Core();
    return t ? t->p.completedLoops : 0;
}

// Gives -1 while endless; start-up, nesting and completing can each turn that into a finite count.
template <class Self>
int TweenHandleBase<Self>::Loops() const {
    TweenCore* t = Core();
    return t ? t->p.loops : 0;
}

template <class Self>
void TweenHandleBase<Self>::Kill(bool complete) const {
    if (TweenCore* t = Core(); Configurable(t)) TweenManager::Get().Kill(*t, complete);
}

template <class Self>
Self TweenHandleBase<Self>::Pause() const {
    if (TweenCore* t = Core(); Configurable(t)) t->p.paused = true;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::Play() const {
    if (TweenCore* t = Core(); Configurable(t)) t->p.paused = false;
    return static_cast<const Self&>(*this);
}

// Leaves OnStart for later, so the tween can still be nested. A sequence counts as started
// afterwards and takes no more entries.
template <class Self>
Self TweenHandleBase<Self>::ForceInit() const {
    if (TweenCore* t = Core(); Configurable(t)) TweenManager::Get().ForceInit(*t);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetEase(Ease ease) const {
    if (TweenCore* t = Core(); Configurable(t)) {
        t->p.ease = ease == Ease::Unset ? TweenManager::Get().defaultEase() : ease;
        t->p.useCurve = false;
        bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
        // One field serves as Back's overshoot and Elastic's amplitude, so each change of ease
        // resets it and the period.
        t->p.overshoot = elastic ? 1.0f : EaseFunctions::kBackOvershoot;
        t->p.period = 0.0f;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    SetEase(ease);
    if (TweenCore* t = Core(); Configurable(t)) {
        t->p.overshoot = overshootOrAmplitude;
        t->p.period = period;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetEase(const AnimationCurve& curve) const {
    if (TweenCore* t = Core(); Configurable(t)) {
        t->curve = curve;
        t->p.useCurve = true;
    }
    return static_cast<const Self&>(*this);
}

// Negative, infinite and NaN delays become 0. Nest adds the delay to the sequence's length when
// the tween is added, so set it before that.
template <class Self>
Self TweenHandleBase<Self>::SetDelay(float seconds) const {
    if (TweenCore* t = Core(); Configurable(t))
        t->p.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetLoops(int loops, LoopType type) const {
    if (TweenCore* t = Core(); Configurable(t)) {
        t->p.loops = loops < 0 ? -1 : std::max(1, loops);
        t->p.loopType = type;
    }
    return static_cast<const Self&>(*this);
}

// Step reads this from the root alone; a nested tween runs on its sequence's clock.
template <class Self>
Self TweenHandleBase<Self>::SetUpdate(bool unscaled) const {
    if (TweenCore* t = Core(); Configurable(t)) t->p.unscaled = unscaled;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetSpeedBased(bool speedBased) const {
    if (TweenCore* t = Core(); Configurable(t)) {
        // Start-up has already replaced the speed by a duration in seconds.
        if (t->p.started)
            Log::Warning("SetSpeedBased has no effect on a tween that has started");
        else
            t->p.speedBased = speedBased && t->kind == Kind::Tweener;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetRelative(bool relative) const {
    if (TweenCore* t = Core(); Configurable(t) && !t->p.started) t->p.relative = relative;
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetTarget(Object* target) const {
    if (TweenCore* t = Core(); Configurable(t)) {
        t->target = target;
        // Remembers that there was a target, so a reference that later turns null means destroyed
        // rather than never set.
        t->p.hasTarget = target != nullptr;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::From() const {
    // Does nothing after ForceInit, since start-up has already run.
    if (TweenCore* t = Core(); Configurable(t)) TweenManager::Get().From(*t);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::SetLookAhead(float lookAhead, Vector3 up) const {
    if (TweenCore* t = Core(); Configurable(t)) {
        t->p.hasLookAhead = true;
        t->p.lookAhead = std::clamp(lookAhead, 0.0f, 1.0f);
        t->p.lookUp = up;
    }
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::OnStart(std::function<void()> fn) const {
    if (TweenCore* t = Core(); Configurable(t)) t->onStart = std::move(fn);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::OnUpdate(std::function<void()> fn) const {
    if (TweenCore* t = Core(); Configurable(t)) t->onUpdate = std::move(fn);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::OnStepComplete(std::function<void()> fn) const {
    if (TweenCore* t = Core(); Configurable(t)) t->onStepComplete = std::move(fn);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::OnComplete(std::function<void()> fn) const {
    if (TweenCore* t = Core(); Configurable(t)) t->onComplete = std::move(fn);
    return static_cast<const Self&>(*this);
}

template <class Self>
Self TweenHandleBase<Self>::OnKill(std::function<void()> fn) const {
    if (TweenCore* t = Core(); Configurable(t)) t->onKill = std::move(fn);
    return static_cast<const Self&>(*this);
}

// The member templates are defined here and not in the header, so both handle types must be
// instantiated here.
template class TweenHandleBase<TweenHandle>;
template class TweenHandleBase<SequenceHandle>;

namespace {
TweenCore* SequenceCore(const SequenceHandle& s) {
    TweenCore* t = s.Core();
    return t && t->fate == Fate::Alive && t->kind == Kind::Sequence ? t : nullptr;
}
// Negative, infinite and NaN times become 0, the start of the timeline.
double Clean(float seconds) {
    return std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
}
}  // namespace

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    TweenCore* s = SequenceCore(*this);
    TweenCore* c = tween.Core();
    if (s && c) {
        // Read before Nest, which moves the end. Appending 2 s and then 1 s to an empty sequence
        // puts the second at 2, and a following Join also starts at 2.
        double at = s->p.seqDuration;
        if (TweenManager::Get().Nest(*s, *c, at, 0.0)) s->p.lastInsert = at;
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    TweenCore* s = SequenceCore(*this);
    TweenCore* c = tween.Core();
    if (s && c) TweenManager::Get().Nest(*s, *c, s->p.lastInsert, 0.0);
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandle& tween) const {
    TweenCore* s = SequenceCore(*this);
    TweenCore* c = tween.Core();
    double at = Clean(atTime);
    if (s && c && TweenManager::Get().Nest(*s, *c, at, 0.0)) s->p.lastInsert = at;
    return *this;
}

SequenceHandle SequenceHandle::Prepend(const TweenHandle& tween) const {
    TweenCore* s = SequenceCore(*this);
    TweenCore* c = tween.Core();
    if (s && c) {
        // The room to make at the front. An endless tween counts as one loop, as Nest will cut it
        // to that. A 0.5 s delay and 2 s length move the rest by 2.5 s.
        double span =
            c->p.delay + (c->p.loops < 0 ? TweenManager::LoopDuration(*c) : TweenManager::FullDuration(*c));
        // A speed-based tween learns its length only when nested; place it first, then shift.
        if (c->p.speedBased && !c->p.started) {
            // Before this, p.duration is a speed and would give a wrong shift.
            TweenManager::Get().ForceInit(*c);
            span = c->p.delay + TweenManager::LoopDuration(*c) * std::max(1, c->p.loops);
        }
        // Nest does the shifting, so a refused tween leaves the timeline as it was.
        if (TweenManager::Get().Nest(*s, *c, 0.0, span)) s->p.lastInsert = 0.0;
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    TweenCore* s = SequenceCore(*this);
    if (s && !s->p.started) {
        // An interval is only length, with no entry, and a following Join starts together with it.
        s->p.lastInsert = s->p.seqDuration;
        s->p.seqDuration += Clean(seconds);
    }
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    TweenCore* s = SequenceCore(*this);
    if (s && !s->p.started) {
        double d = Clean(seconds);
        for (auto& it : s->items)
            it.at += d;
        s->p.seqDuration += d;
        s->p.lastInsert += d;
    }
    return *this;
}

// Leaves lastInsert alone, so a Join after a callback still aligns with the last tween or
// interval.
SequenceHandle SequenceHandle::AppendCallback(std::function<void()> fn) const {
    TweenCore* s = SequenceCore(*this);
    return s ? InsertCallback(static_cast<float>(s->p.seqDuration), std::move(fn)) : *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, std::function<void()> fn) const {
    TweenCore* s = SequenceCore(*this);
    if (!s || !fn) return *this;
    if (s->p.started) {
        Log::Warning("A sequence cannot change once it has started or been nested");
        return *this;
    }
    double at = Clean(atTime);
    auto pos = std::upper_bound(s->items.begin(), s->items.end(), at,
                                [](double a, const tween_detail::SeqItem& it) { return a < it.at; });
    s->items.insert(pos, tween_detail::SeqItem{at, nullptr, std::move(fn)});
    // A callback beyond the last tween stretches the sequence; otherwise it would not be reached.
    s->p.seqDuration = std::max(s->p.seqDuration, at);
    return *this;
}

}  // namespace engine

/*
 * Owns the pool of tweens and sequences of one runtime and plays them once per frame. Step walks
 * the live roots; StepRoot spends the delay, reads start values and calls AdvanceTo, which renders
 * and then fires callbacks. A sequence renders its children recursively through RenderWithin and
 * RenderChild, so Step skips nested tweens. A setter or callback may end the root, so these
 * methods return false once it is dead and the caller stops. Ended tweens stay in memory until the
 * outermost Busy guard closes; then Cleanup recycles them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/EaseFunctions.h"

namespace engine {

using namespace tween_detail;

namespace {

// A step that crosses more loops than this (a huge delta on a tiny loop) skips the rest.
constexpr int kMaxLoopsPerStep = 1000;
// Frame steps that sum to a tween's length end it on time despite float rounding (0.3 s is not
// three steps of 0.1f).
constexpr double kEndSlack = 1e-6;

bool LoopForward(const TweenCore& t, int loop) {
    return t.p.loopType != LoopType::Yoyo || loop % 2 == 0;
}

// Counts whole loops in pos: 5 s at 2 s each gives 2. The cap keeps the cast to int from
// overflowing, and a zero length counts as 0 loops.
int LoopsIn(double pos, double d) {
    if (d <= 0.0) return 0;
    double q = std::floor(pos / d);
    return q > 1e9 ? 1000000000 : static_cast<int>(q);
}

// Vector-like values are kept in a Vector4 with zeros in the spare components, so start, end and
// change need one set of arithmetic.
Vector4 ToV4(float v) {
    return {v, 0, 0, 0};
}
Vector4 ToV4(Vector2 v) {
    return {v.x, v.y, 0, 0};
}
Vector4 ToV4(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}
Vector4 ToV4(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Vector3 ToV3(Vector4 v) {
    return {v.x, v.y, v.z};
}

float Distance(ValueType type, Vector4 d) {
    switch (type) {
        case ValueType::Float:
            return std::fabs(d.x);
        case ValueType::Vector2:
            return std::sqrt(d.x * d.x + d.y * d.y);
        case ValueType::Vector3:
            return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        default:
            return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    }
}

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
    }
    return "unknown exception";
}

}  // namespace

TweenManager& TweenManager::Get() {
    Runtime& rt = Runtime::Current();
    TweenManager& m = rt.State<TweenManager>();
    if (!m._installed) m.Install(rt);
    return m;
}

void TweenManager::Install(Runtime& rt) {
    // Set first, so that a call back into Get during installation cannot install again and add a
    // second hook.
    _installed = true;
    _runtime = rt.Generation();
    // Routines await tweens and tweens start routines; installing both now keeps either from being
    // installed for the first time from inside the other's pass.
    RoutineScheduler::Get();
    rt.AddHook(FramePhase::UpdateLate, kHookOrder, [this] { Step(); });
}

TweenManager::~TweenManager() {
    // Destroying captures may still end tweens, and this keeps Cleanup from recycling while the
    // lists are being emptied.
    _destroying = true;
    // Callbacks and setters may hold anything; drop them without calling them.
    _active.clear();
    _dead.clear();
    _pool.clear();
}

// Guards nest when callbacks kill tweens during a step. Only the last one to close recycles, so
// references held further up the call stack stay usable.
TweenManager::Busy::~Busy() {
    if (--m._busy == 0) m.Cleanup();
}

double TweenManager::LoopDuration(const TweenCore& t) {
    return t.kind == Kind::Sequence ? t.p.seqDuration : static_cast<double>(t.p.duration);
}

// Leaves out the delay. Infinity for endless tweens makes end tests such as next >= full fail
// without a special case.
double TweenManager::FullDuration(const TweenCore& t) {
    if (t.p.loops < 0) return std::numeric_limits<double>::infinity();
    return LoopDuration(t) * t.p.loops;
}

TweenCore& TweenManager::RootOf(TweenCore& t) {
    TweenCore* r = &t;
    while (r->parent)
        r = r->parent;
    return *r;
}

// The flags tell a reference that was never set from one whose object has been destroyed; only the
// latter counts as dead.
bool TweenManager::BoundAlive(const TweenCore& t) {
    return (!t.p.hasTarget || t.target.get()) && (!t.p.usesTransform || t.transform.get());
}

namespace {
constexpr size_t kReservedPathPoints = 8;
constexpr int kReservedPathResolution = 10;
}  // namespace

TweenCore* TweenManager::Create(Kind kind) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_pool.size());
        _pool.push_back(std::make_unique<TweenCore>());
        // Walks of a handful of points are the common case: their storage comes with the tween.
        _pool.back()->waypoints.reserve(kReservedPathPoints);
        _pool.back()->path.Reserve(kReservedPathPoints, kReservedPathResolution);
        _free.reserve(_pool.capacity());
        _dead.reserve(_pool.capacity());
        _active.reserve(_pool.capacity());
    }
    TweenCore& t = *_pool[index];
    t.index = index;
    // Each use of a slot gets a new serial, so a handle to its former tween does not resolve to
    // this one. 0 is skipped on wrap-around because it marks a pooled object.
    t.serial = _nextSerial++;
    if (_nextSerial == 0) _nextSerial = 1;
    t.fate = Fate::Alive;
    t.kind = kind;
    t.parent = nullptr;
    t.p = TweenParams{};
    // A sequence's ease warps its whole timeline, so it starts out Linear and entries play at
    // their given times.
    t.p.ease = kind == Kind::Sequence ? Ease::Linear : _defaultEase;
    _active.push_back(&t);
    return &t;
}

TweenCore* TweenManager::Resolve(uint32_t index, uint32_t serial) const {
    if (serial == 0 || index >= _pool.size()) return nullptr;
    TweenCore* t = _pool[index].get();
    return t->serial == serial ? t : nullptr;
}

// Tells how a tween ended even after its object was recycled. A dead target already reads as
// Killed before the next step notices it.
Fate TweenManager::FateOf(uint32_t index, uint32_t serial) const {
    if (TweenCore* t = Resolve(index, serial)) {
        if (t->fate == Fate::Alive && !BoundAlive(RootOf(*t))) return Fate::Killed;
        return t->fate;
    }
    // A ring indexed by serial: a tween that ends kHistory serials later overwrites the entry, and
    // the older one then reads as Killed.
    const HistoryEntry& h = _history[serial % kHistory];
    return h.serial == serial ? h.fate : Fate::Killed;
}

// Marks a whole sequence at once. A tween that had reached its end keeps Completed even when it is
// being killed, and each fate is recorded now because recycling clears the object.
void TweenManager::MarkDead(TweenCore& t, Fate fate) {
    t.fate = t.p.complete ? Fate::Completed : fate;
    _history[t.serial % kHistory] = {t.serial, t.fate};
    for (SeqItem& it : t.items)
        if (it.tween) MarkDead(*it.tween, fate);
}

// Ends a root once; later calls return at once. The fate is set before onKill runs, so the
// callback sees the tween as ended and killing it again there does nothing.
void TweenManager::Die(TweenCore& root, Fate fate, bool fireKill) {
    if (root.fate != Fate::Alive) return;
    Busy busy(*this);
    MarkDead(root, fate);
    _dead.push_back(&root);
    if (fireKill && root.onKill) {
        auto f = std::move(root.onKill);
        root.onKill = nullptr;
        try {
            f();
        } catch (...) {
            Log::Error("Tween callback stopped by an exception: " + Describe(std::current_exception()));
        }
    }
}

// Must be called inside a catch block, as it reads the current exception. OnKill is not called.
void TweenManager::Fail(TweenCore& root) {
    Log::Error("Tween stopped by an exception: " + Describe(std::current_exception()));
    Die(root, Fate::Killed, false);
}

// Returns a tween and, for a sequence, its nested tweens to the pool. Vectors are cleared rather
// than replaced, to keep their storage for the next user.
void TweenManager::Recycle(TweenCore& t) {
    for (SeqItem& it : t.items)
        if (it.tween) Recycle(*it.tween);
    t.items.clear();
    t.serial = 0;
    t.parent = nullptr;
    t.p = TweenParams{};
    t.target.Reset();
    t.transform.Reset();
    if (t.curve.length() > 0) t.curve = AnimationCurve();
    t.access = std::monostate{};
    t.onStart = nullptr;
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.onKill = nullptr;
    t.onStepComplete = nullptr;
    t.waypoints.clear();
    t.path.Clear();
    // Last, so that a tween created while captures are destroyed cannot take a half-cleared
    // object.
    _free.push_back(t.index);
}

void TweenManager::Cleanup() {
    if (_destroying) return;
    if (_dead.empty()) return;
    // Off the active list first, so that a recycled object is never listed twice.
    std::erase_if(_active, [](TweenCore* t) { return t->fate != Fate::Alive || t->parent; });
    ++_busy;  // recycling destroys callbacks, whose captures may end tweens
    while (!_dead.empty()) {
        TweenCore* t = _dead.back();
        _dead.pop_back();
        Recycle(*t);
    }
    --_busy;
}

void TweenManager::Step() {
    if (_active.empty()) return;
    Busy busy(*this);
    double dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Tweens started by callbacks in this pass wait for the next frame. Access is by index because
    // adding them can reallocate the list.
    size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore& t = *_active[i];
        if (t.fate != Fate::Alive || t.parent) continue;
        if (!BoundAlive(t)) {
            // Tested before the pause, so a paused tween also dies with its target, without
            // OnKill.
            Die(t, Fate::Killed, false);
            continue;
        }
        if (t.p.paused) continue;
        try {
            StepRoot(t, t.p.unscaled ? udt : dt);
        } catch (...) {
            Fail(t);
        }
    }
}

// Runs a callback slot if it is filled and reports whether the root is still alive, which the
// caller must heed before going on.
bool TweenManager::Invoke(TweenCore& root, std::function<void()>& fn) {
    if (fn) {
        // Moved out while it runs, so that a callback replacing itself cannot destroy the running one.
        auto f = std::move(fn);
        fn = nullptr;
        f();
        if (!fn) fn = std::move(f);
    }
    return root.fate == Fate::Alive;
}

void TweenManager::StepRoot(TweenCore& t, double dt) {
    if (t.p.delayElapsed < t.p.delay) {
        t.p.delayElapsed += dt;
        if (t.p.delayElapsed < t.p.delay) return;
        // With a 0.25 s delay and steps of 0.1 s, the third step passes it at 0.3 and plays the
        // remaining 0.05 s.
        dt = t.p.delayElapsed - t.p.delay;  // the rest of the frame plays
    }
    if (!EnsureStarted(t, t)) return;
    double full = FullDuration(t);
    double next = t.p.elapsed + dt;
    bool completing = next + kEndSlack >= full;
    // Lands exactly on the end, so rendering and the loop count see the full length. An endless
    // tween does not get here.
    if (completing) next = full;
    AdvanceTo(t, next, completing);
}

// Start-up and OnStart are tracked apart, since ForceInit and From may read start values before
// the first step. Either can end the root.
bool TweenManager::EnsureStarted(TweenCore& root, TweenCore& t) {
    if (!t.p.started) {
        Startup(t);
        if (root.fate != Fate::Alive) return false;
    }
    if (!t.p.startFired) {
        // Set before the call, so completing the tween from inside OnStart does not fire it again.
        t.p.startFired = true;
        if (!Invoke(root, t.onStart)) return false;
    }
    return true;
}

// Reads the start, derives end, change and distance, and finally turns a speed into seconds. Must
// run once per tween: a second run would insert the path's start again and take the computed
// duration for a speed.
void TweenManager::Startup(TweenCore& t) {
    TweenParams& p = t.p;
    p.started = true;
    if (t.kind == Kind::Sequence) {
        // A loop of no length never advances towards an end, so it is played once.
        if (p.loops < 0 && p.seqDuration <= 0.0) p.loops = 1;
        return;
    }
    Transform* tr = t.transform.get();
    float distance = 0.0f;
    switch (p.op) {
        case Op::Custom:
            std::visit(
                [&](auto& a) {
                    using A = std::decay_t<decltype(a)>;
                    if constexpr (std::is_same_v<A, Access<Quaternion>>) {
                        p.startQ = a.get();
                    } else if constexpr (std::is_same_v<A, Access<float>> ||
                                         std::is_same_v<A, Access<Vector2>> ||
                                         std::is_same_v<A, Access<Vector3>> ||
                                         std::is_same_v<A, Access<Color>>) {
                        p.startV = ToV4(a.get());
                    } else if constexpr (std::is_same_v<A, Access<Vector4>>) {
                        p.startV = a.get();
                    }
                },
                t.access);
            break;
        case Op::Virtual:
            break;  // the start was given
        case Op::Position:
        case Op::Path:
            if (tr) p.startV = ToV4(tr->position());
            break;
        case Op::LocalPosition:
        case Op::LocalPath:
            if (tr) p.startV = ToV4(tr->localPosition());
            break;
        case Op::LocalScale:
            if (tr) p.startV = ToV4(tr->localScale());
            break;
        case Op::Rotation:
        case Op::LocalRotation:
        case Op::LookAt:
            if (tr) p.startQ = p.op == Op::LocalRotation ? tr->localRotation() : tr->rotation();
            break;
    }

    if (p.op == Op::Path || p.op == Op::LocalPath) {
        // The walk starts wherever the target stands.
        Vector3 start = ToV3(p.startV);
        std::vector<Vector3>& pts = t.waypoints;
        // Becomes point 0, which is why the relative offset below begins at index 1.
        pts.insert(pts.begin(), start);
        if (p.relative)
            for (size_t i = 1; i < pts.size(); ++i)
                pts[i] += start;
        t.path.Build(pts, p.pathType, p.resolution);
        distance = t.path.Length();
    } else if (p.type == ValueType::Quaternion) {
        if (p.op == Op::LookAt) {
            Vector3 dir = tr ? p.point - tr->position() : Vector3::zero();
            p.endQ = dir.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(dir, p.up) : p.startQ;
            distance = Quaternion::Angle(p.startQ, p.endQ);
        } else if (p.eulerInput && (p.relative || p.rotateMode == RotateMode::FastBeyond360)) {
            // Euler angles as given, so a relative (0, 360, 0) is a full turn.
            p.eulerLerp = true;
            p.startV = ToV4(p.startQ.eulerAngles());
            p.endV = p.relative ? p.startV + p.givenV : p.givenV;
            p.changeV = p.endV - p.startV;
            distance = Distance(ValueType::Vector3, p.changeV);
        } else {
            p.endQ = p.relative ? p.startQ * p.givenQ : p.givenQ;
            distance = Quaternion::Angle(p.startQ, p.endQ);
        }
    } else {
        p.endV = p.relative ? p.startV + p.givenV : p.givenV;
        // Axes outside the mask end where they start, so they add nothing to the distance. With
        // mask 2 (y only), start (1, 2, 3) and given y = 5, the end is (1, 5, 3) and the distance
        // 3.
        float* s = &p.startV.x;
        float* e = &p.endV.x;
        for (int i = 0; i < 3; ++i)
            if (!(p.axisMask & (1 << i))) e[i] = s[i];
        p.changeV = p.endV - p.startV;
        distance = Distance(p.type, p.changeV);
    }

    if (p.speedBased) {
        float speed = p.duration;
        if (!(speed > 0.0f) || !std::isfinite(speed)) {
            Log::Warning("Speed-based tween with speed " + std::to_string(speed) + " ends at once");
            p.duration = 0.0f;
        } else {
            // 10 units at speed 4 take 2.5 s.
            p.duration = distance / speed;
        }
    }
    if (p.loops < 0 && p.duration <= 0.0f) p.loops = 1;
}

// Renders first, then calls OnUpdate, OnStepComplete for the loops crossed, OnComplete and OnKill
// in that order, stopping when one of them ends the root.
void TweenManager::AdvanceTo(TweenCore& root, double next, bool completing) {
    TweenParams& p = root.p;
    p.elapsed = next;
    if (!RenderAt(root, root, next)) return;
    if (!Invoke(root, root.onUpdate)) return;
    double d = LoopDuration(root);
    // At the end the loop setting is used, as rounding or a zero length could make the division
    // come out short.
    int done = completing ? (p.loops > 0 ? p.loops : LoopsIn(next, d)) : LoopsIn(next, d);
    int steps = std::min(done - p.completedLoops, kMaxLoopsPerStep);
    // Stored before the callbacks, so that they read the new count and completing from inside one
    // does not repeat loops.
    p.completedLoops = done;
    for (int s = 0; s < steps; ++s)
        if (!Invoke(root, root.onStepComplete)) return;
    if (!completing) return;
    // Set before OnComplete, so IsComplete is true inside it and a kill from there still counts as
    // completed.
    p.complete = true;
    if (!Invoke(root, root.onComplete)) return;
    Die(root, Fate::Completed, true);
}

bool TweenManager::RenderAt(TweenCore& root, TweenCore& t, double pos) {
    return t.kind == Kind::Sequence ? RenderSequence(root, t, pos) : RenderTweener(root, t, pos);
}

namespace {
// Splits time into a loop number and the time within it. The very end belongs to the last loop:
// with three loops of 2 s, 5 gives loop 2 at 1 s, and 6 gives loop 2 at 2 s rather than loop 3 at
// 0.
void Decompose(const TweenCore& t, double d, double pos, int& loop, double& local) {
    if (d <= 0.0) {
        loop = t.p.loops > 0 ? t.p.loops - 1 : 0;
        local = 0.0;
        return;
    }
    if (t.p.loops > 0 && pos >= d * t.p.loops) {
        loop = t.p.loops - 1;
        local = d;
        return;
    }
    loop = LoopsIn(pos, d);
    local = std::max(0.0, pos - static_cast<double>(loop) * d);
}

float EaseOf(const TweenCore& t, double u) {
    if (t.p.useCurve) return t.curve.Evaluate(static_cast<float>(u));
    return EaseFunctions::Evaluate(t.p.ease, static_cast<float>(u), t.p.overshoot, t.p.period);
}
}  // namespace

bool TweenManager::RenderTweener(TweenCore& root, TweenCore& t, double pos) {
    double d = LoopDuration(t);
    int loop;
    double local;
    Decompose(t, d, pos, loop, local);
    double u = d > 0.0 ? local / d : 1.0;
    // Mirrored before easing, so a backward loop retraces the forward one: 0.25 eases as 0.75.
    if (!LoopForward(t, loop)) u = 1.0 - u;
    Apply(t, loop, EaseOf(t, u));
    return root.fate == Fate::Alive;
}

void TweenManager::Apply(TweenCore& t, int loop, float eased) {
    TweenParams& p = t.p;
    Transform* tr = t.transform.get();
    if (p.usesTransform && !tr) return;
    // Incremental loops add the whole change once per finished loop: from 0 to 10, halfway through
    // loop 2, gives 5 + 2 * 10 = 25.
    float inc = p.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

    if (p.op == Op::Path || p.op == Op::LocalPath) {
        float length = t.path.Length();
        // The distance is kept on the path, so an ease that overshoots stops at its ends.
        float s = std::clamp(eased, 0.0f, 1.0f) * length;
        Vector3 pos = t.path.PointAtDistance(s);
        if (p.op == Op::Path)
            tr->SetPosition(pos);
        else
            tr->SetLocalPosition(pos);
        if (p.hasLookAhead && length > 0.0f) {
            float ahead = std::max(p.lookAhead, 1e-4f) * length;
            Vector3 from = pos, to = t.path.PointAtDistance(s + ahead);
            if (s + ahead > length) {
                // Near the end the look point would lie past it, so the direction of the last
                // stretch is used. With length 10, ahead 1 and s 9.5 it runs from 9 to 10.
                from = t.path.PointAtDistance(length - ahead);
                to = t.path.PointAtDistance(length);
            }
            Vector3 dir = to - from;
            if (dir.sqrMagnitude() > 1e-12f) {
                Quaternion q = Quaternion::LookRotation(dir, p.lookUp);
                if (p.op == Op::Path)
                    tr->SetRotation(q);
                else
                    tr->SetLocalRotation(q);
            }
        }
        return;
    }

    if (p.type == ValueType::Quaternion) {
        Quaternion q;
        if (p.eulerLerp) {
            Vector4 e = eased == 1.0f ? p.endV : (eased == 0.0f ? p.startV : p.startV + p.changeV * eased);
            if (inc != 0.0f) e = e + p.changeV * inc;
            q = Quaternion::Euler(ToV3(e));
        } else {
            // Unclamped, so that overshooting eases turn past the end rotation.
            q = eased == 1.0f
                    ? p.endQ
                    : (eased == 0.0f ? p.startQ : Quaternion::SlerpUnclamped(p.startQ, p.endQ, eased));
        }
        switch (p.op) {
            case Op::LocalRotation:
                tr->SetLocalRotation(q);
                break;
            case Op::Rotation:
            case Op::LookAt:
                tr->SetRotation(q);
                break;
            default:
                if (auto* a = std::get_if<Access<Quaternion>>(&t.access)) a->set(q);
                break;
        }
        return;
    }

    // Exact ends, so that a finished tween sits on its end value whatever the float rounding.
    Vector4 v = eased == 1.0f ? p.endV : (eased == 0.0f ? p.startV : p.startV + p.changeV * eased);
    if (inc != 0.0f) v = v + p.changeV * inc;
    // A one-axis tween writes its axis only, so that tweens of the other axes can run beside it.
    auto masked = [&](Vector3 current) {
        Vector3 out = ToV3(v);
        for (int i = 0; i < 3; ++i)
            if (!(p.axisMask & (1 << i))) out[i] = current[i];
        return out;
    };
    switch (p.op) {
        case Op::Position:
            tr->SetPosition(p.axisMask == 7 ? ToV3(v) : masked(tr->position()));
            return;
        case Op::LocalPosition:
            tr->SetLocalPosition(p.axisMask == 7 ? ToV3(v) : masked(tr->localPosition()));
            return;
        case Op::LocalScale:
            tr->SetLocalScale(p.axisMask == 7 ? ToV3(v) : masked(tr->localScale()));
            return;
        case Op::Virtual:
            if (auto* f = std::get_if<std::function<void(float)>>(&t.access)) (*f)(v.x);
            return;
        default:
            break;
    }
    std::visit(
        [&](auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Access<float>>)
                a.set(v.x);
            else if constexpr (std::is_same_v<A, Access<Vector2>>)
                a.set(Vector2(v.x, v.y));
            else if constexpr (std::is_same_v<A, Access<Vector3>>)
                a.set(ToV3(v));
            else if constexpr (std::is_same_v<A, Access<Vector4>>)
                a.set(v);
            else if constexpr (std::is_same_v<A, Access<Color>>)
                a.set(Color{v.x, v.y, v.z, v.w});
        },
        t.access);
}

// Moves a sequence to a time by walking through the loop boundaries on the way, so that entries
// late in a loop still play. With 1 s loops, going from 0.5 to 1.5 first plays to 1, rewinds, then
// plays to 0.5.
bool TweenManager::RenderSequence(TweenCore& root, TweenCore& seq, double pos) {
    TweenParams& p = seq.p;
    double d = p.seqDuration;
    int loop;
    double local;
    Decompose(seq, d, pos, loop, local);
    int crossed = 0;
    while (p.seqLoop < loop && crossed++ < kMaxLoopsPerStep) {
        // Finish the loop, then start the next one: from the start again, or back from the end.
        if (!RenderWithin(root, seq, LoopForward(seq, p.seqLoop) ? d : 0.0)) return false;
        ++p.seqLoop;
        // A yoyo continues from where the last loop stopped, so it needs no rewind.
        if (p.loopType != LoopType::Yoyo && !Rewind(root, seq, false)) return false;
    }
    // Skipped loops, or played backwards by a yoyo parent: jump.
    if (p.seqLoop != loop) p.seqLoop = loop;
    double at = LoopForward(seq, loop) ? local : d - local;
    // Eases the whole timeline, clamped so that an overshoot does not leave it.
    if (d > 0.0 && (p.useCurve || p.ease != Ease::Linear)) at = std::clamp(d * EaseOf(seq, at / d), 0.0, d);
    return RenderWithin(root, seq, at);
}

// Plays the entries between the last position and p, forwards in time order and backwards in
// reverse, so that when playing back the earliest of several tweens on one property writes last.
bool TweenManager::RenderWithin(TweenCore& root, TweenCore& seq, double p) {
    double prev = seq.p.seqPos;
    if (p == prev) return true;
    std::vector<SeqItem>& items = seq.items;  // fixed once the sequence plays
    if (p > prev) {
        for (size_t i = 0; i < items.size(); ++i) {
            SeqItem& it = items[i];
            if (!it.tween) {
                // The interval excludes the old position and includes the new one, so a callback
                // fires once per crossing. The initial position -1 lets one at time 0 fire.
                if (prev < it.at && it.at <= p && !Invoke(root, it.callback)) return false;
                continue;
            }
            double local = p - it.at;
            if (local < 0.0) continue;
            if (!RenderChild(root, *it.tween, local)) return false;
        }
    } else {
        for (size_t i = items.size(); i-- > 0;) {
            SeqItem& it = items[i];
            if (!it.tween) {
                if (p <= it.at && it.at < prev && !Invoke(root, it.callback)) return false;
                continue;
            }
            if (it.tween->p.lastLocal < 0.0) continue;
            if (!RenderChild(root, *it.tween, std::max(0.0, p - it.at))) return false;
        }
    }
    seq.p.seqPos = p;
    return true;
}

// Renders a nested tween at a time counted from its place on the timeline, its delay included.
// Unlike a root it can run backwards and complete again, so it stays alive until the sequence
// dies.
bool TweenManager::RenderChild(TweenCore& root, TweenCore& c, double local) {
    if (!BoundAlive(c)) return true;  // its target is gone: it just stops animating
    TweenParams& p = c.p;
    double full = FullDuration(c);
    double pos = local - p.delay;
    if (pos < 0.0) {
        if (p.lastLocal < 0.0) return true;
        pos = 0.0;
    }
    if (pos + kEndSlack >= full) pos = full;
    if (pos == p.lastLocal) return true;
    if (!EnsureStarted(root, c)) return false;
    double before = p.lastLocal;
    p.lastLocal = pos;
    if (!RenderAt(root, c, pos)) return false;
    if (!Invoke(root, c.onUpdate)) return false;
    int done = pos >= full ? p.loops : LoopsIn(pos, LoopDuration(c));
    if (pos > before)
        for (int s = p.completedLoops; s < done && s - p.completedLoops < kMaxLoopsPerStep; ++s)
            if (!Invoke(root, c.onStepComplete)) return false;
    p.completedLoops = done;
    // Only crossing the end completes it. A zero-length tween does so on its first render, as its
    // last time was -1.
    if (pos >= full && before < full) {
        p.complete = true;
        if (!Invoke(root, c.onComplete)) return false;
    } else if (pos < full) {
        p.complete = false;
    }
    return true;
}

// Puts played children back at time 0 and marks them as not yet played, without calling their
// callbacks. Their start values are kept, and OnStart does not run again in the next loop.
bool TweenManager::Rewind(TweenCore& root, TweenCore& seq, bool resetLoop) {
    // Latest first, so that tweens of one property end on the earliest one's start value.
    for (size_t i = seq.items.size(); i-- > 0;) {
        TweenCore* c = seq.items[i].tween;
        if (!c || c->p.lastLocal < 0.0) continue;
        if (BoundAlive(*c)) {
            if (c->kind == Kind::Tweener) {
                if (!RenderTweener(root, *c, 0.0)) return false;
            } else if (!Rewind(root, *c, true)) {
                return false;
            }
        }
        c->p.lastLocal = -1.0;
        c->p.complete = false;
        c->p.completedLoops = 0;
    }
    seq.p.seqPos = -1.0;
    // The outer sequence keeps its own loop count, which RenderSequence is advancing.
    if (resetLoop) seq.p.seqLoop = 0;
    return true;
}

void TweenManager::Kill(TweenCore& t, bool complete) {
    if (t.fate != Fate::Alive) return;
    if (t.parent) {
        Log::Warning("A tween inside a sequence is controlled by its sequence; kill the sequence instead");
        return;
    }
    // Keeps t from being recycled between completing and Die, which returns at once if completing
    // has already ended the tween.
    Busy busy(*this);
    if (complete) Complete(t);
    Die(t, Fate::Killed, true);
}

void TweenManager::Complete(TweenCore& t) {
    if (t.fate != Fate::Alive || t.parent) return;
    Busy busy(*this);
    try {
        t.p.delayElapsed = std::max(t.p.delayElapsed, static_cast<double>(t.p.delay));
        if (!EnsureStarted(t, t)) return;
        double d = LoopDuration(t);
        // At 5 s of an endless tween with 2 s loops, the count becomes 3 and it ends at 6 s.
        if (t.p.loops < 0) {
            // Forever: to the end of the current loop.
            t.p.loops = d > 0.0 ? std::max(1, LoopsIn(t.p.elapsed, d) + 1) : 1;
        }
        AdvanceTo(t, FullDuration(t), true);
    } catch (...) {
        Fail(t);
    }
}

void TweenManager::ForceInit(TweenCore& t) {
    if (t.fate != Fate::Alive || t.p.started) return;
    Busy busy(*this);
    try {
        Startup(t);
    } catch (...) {
        // An error in a nested tween ends its whole sequence.
        Fail(RootOf(t));
    }
}

void TweenManager::From(TweenCore& t) {
    if (t.fate != Fate::Alive || t.kind != Kind::Tweener || t.p.started) return;
    TweenParams& p = t.p;
    if (p.op == Op::Path || p.op == Op::LocalPath || p.op == Op::Virtual) {
        Log::Warning("From() does not apply to path or value tweens");
        return;
    }
    Busy busy(*this);
    try {
        Startup(t);
        // Play from the given value to the current one, starting there now.
        std::swap(p.startV, p.endV);
        std::swap(p.startQ, p.endQ);
        // Recomputed because the ends were swapped; a duration derived from a speed stays valid,
        // as the distance is the same both ways.
        p.changeV = p.endV - p.startV;
        Apply(t, 0, 0.0f);
    } catch (...) {
        Fail(RootOf(t));
    }
}

// Checks both tweens, fixes the child's length, then inserts it and stretches the sequence.
// Refusing a sequence that has a parent also rules out cycles. The child is tested on startFired,
// not started, so tweens prepared by ForceInit or From are accepted.
bool TweenManager::Nest(TweenCore& seq, TweenCore& child, double at, double shift) {
    if (seq.fate != Fate::Alive || seq.kind != Kind::Sequence) return false;
    if (seq.p.started || seq.p.elapsed > 0.0 || seq.parent) {
        Log::Warning("A sequence cannot change once it has started or been nested");
        return false;
    }
    if (child.fate != Fate::Alive || child.parent || &child == &seq || child.p.startFired) {
        Log::Warning("Only a new tween that is not in a sequence can be added to one");
        return false;
    }
    if (child.p.loops < 0) {
        Log::Warning("A tween that loops forever plays once inside a sequence");
        child.p.loops = 1;
    }
    if (child.p.speedBased && !child.p.started) {
        // Its length must be known to place what follows, so it reads its start now.
        Busy busy(*this);
        try {
            Startup(child);
        } catch (...) {
            Fail(child);
            return false;
        }
        if (child.fate != Fate::Alive) return false;
    }
    child.parent = &seq;
    // Shifted first, so the search below compares against final times.
    if (shift > 0.0)
        for (SeqItem& it : seq.items)
            it.at += shift;
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](double a, const SeqItem& it) { return a < it.at; });
    seq.items.insert(pos, SeqItem{at, &child, {}});
    double span = child.p.delay + FullDuration(child);
    // Inserting 1.5 s at 2 into a 3 s sequence makes it 3.5 s; inserting it at 0 leaves 3.
    seq.p.seqDuration = std::max(seq.p.seqDuration + shift, at + span);
    return true;
}

// Ends roots whose own target matches; the targets of nested tweens are not looked at. Tweens that
// callbacks start during the loop are visited too, as the size is read each time.
int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    int killed = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& t = *_active[i];
        if (t.fate != Fate::Alive || t.parent || !t.p.hasTarget || t.target.get() != target) continue;
        Kill(t, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    // Holds recycling back, so the list does not shrink under the index.
    Busy busy(*this);
    int killed = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& t = *_active[i];
        if (t.fate != Fate::Alive || t.parent) continue;
        Kill(t, complete);
        ++killed;
    }
    return killed;
}

// Paused tweens and those still in their delay count as well.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (TweenCore* t : _active)
        if (t->fate == Fate::Alive && !t->parent && t->p.hasTarget && t->target.get() == target) return true;
    return false;
}

// A sequence counts as one, and a tween whose target is gone is left out even before Step removes
// it.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (TweenCore* t : _active)
        if (t->fate == Fate::Alive && !t->parent && BoundAlive(*t)) ++n;
    return n;
}

}  // namespace engine

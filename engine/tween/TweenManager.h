#pragma once
// Per-runtime pool and stepping of tweens. Tweens step once per frame in FramePhase::UpdateLate at
// kHookOrder, after the routines (order 0), by the scaled frame delta or, when asked, the unscaled
// one. A tween created before the pass of a frame advances by that frame's delta in it; one created
// during the pass (in a callback) first steps in the next frame. Tween objects are pooled: once the
// pool has warmed up, creating, running and ending tweens allocates nothing of its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;
class Runtime;

class TweenManager {
public:
    static constexpr int kHookOrder = 100;

    static TweenManager& Get();
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    uint64_t runtime() const { return _runtime; }
    Ease defaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

    // A new root tween, playing from the next pass.
    tween_detail::TweenCore* Create(tween_detail::Kind kind);
    // The object a handle names while it has not gone back to the pool.
    tween_detail::TweenCore* Resolve(uint32_t index, uint32_t serial) const;
    tween_detail::Fate FateOf(uint32_t index, uint32_t serial) const;
    static tween_detail::TweenCore& RootOf(tween_detail::TweenCore& t);
    static bool BoundAlive(const tween_detail::TweenCore& t);

    void Kill(tween_detail::TweenCore& t, bool complete);
    void Complete(tween_detail::TweenCore& t);
    void ForceInit(tween_detail::TweenCore& t);
    void From(tween_detail::TweenCore& t);
    // Places `child` in `seq` at `at`; `shift` first moves everything already there by that much.
    bool Nest(tween_detail::TweenCore& seq, tween_detail::TweenCore& child, double at, double shift);

    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;

    static double LoopDuration(const tween_detail::TweenCore& t);
    static double FullDuration(const tween_detail::TweenCore& t);

private:
    struct Busy {
        explicit Busy(TweenManager& m) : m(m) { ++m._busy; }
        ~Busy();
        TweenManager& m;
    };

    void Install(Runtime& rt);
    void Step();
    void Cleanup();
    void Recycle(tween_detail::TweenCore& t);
    void Die(tween_detail::TweenCore& root, tween_detail::Fate fate, bool fireKill);
    void MarkDead(tween_detail::TweenCore& t, tween_detail::Fate fate);
    void Fail(tween_detail::TweenCore& root);

    void StepRoot(tween_detail::TweenCore& t, double dt);
    bool EnsureStarted(tween_detail::TweenCore& root, tween_detail::TweenCore& t);
    void Startup(tween_detail::TweenCore& t);
    void AdvanceTo(tween_detail::TweenCore& root, double next, bool completing);
    bool RenderAt(tween_detail::TweenCore& root, tween_detail::TweenCore& t, double pos);
    bool RenderTweener(tween_detail::TweenCore& root, tween_detail::TweenCore& t, double pos);
    bool RenderSequence(tween_detail::TweenCore& root, tween_detail::TweenCore& seq, double pos);
    bool RenderWithin(tween_detail::TweenCore& root, tween_detail::TweenCore& seq, double p);
    bool RenderChild(tween_detail::TweenCore& root, tween_detail::TweenCore& c, double local);
    bool Rewind(tween_detail::TweenCore& root, tween_detail::TweenCore& seq, bool resetLoop);
    void Apply(tween_detail::TweenCore& t, int loop, float eased);
    bool Invoke(tween_detail::TweenCore& root, std::function<void()>& fn);

    static constexpr size_t kHistory = 4096;
    struct HistoryEntry {
        uint32_t serial = 0;
        tween_detail::Fate fate = tween_detail::Fate::Killed;
    };

    std::vector<std::unique_ptr<tween_detail::TweenCore>> _pool;
    std::vector<uint32_t> _free;
    std::vector<tween_detail::TweenCore*> _active;  // roots, in creation order
    std::vector<tween_detail::TweenCore*> _dead;    // roots waiting to go back to the pool
    std::array<HistoryEntry, kHistory> _history{};  // fates of recently ended tweens
    uint32_t _nextSerial = 1;
    uint64_t _runtime = 0;
    int _busy = 0;
    bool _installed = false;
    bool _destroying = false;
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace engine

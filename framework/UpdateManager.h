#pragma once
// The game's own frame loop: registrants get one call per frame (update pass), per fixed step (fixed
// pass) and per frame after the updates (late pass). Start and stop only touch buffers, which each pass
// applies at its start (removals, then additions), so a callback may start or stop anything, itself
// included, without disturbing the walk. The walk order is unspecified.
//
// The sets hold plain pointers. An object stopped or destroyed during a pass may still be called in
// that pass; the engine frees destroyed objects only at the end of the frame, so that call is safe, but
// a registrant must stop itself when it is disabled or destroyed (see UpdatableComponent), or the next
// frame calls freed memory.
#include <cstddef>

#include "framework/IFixedUpdatable.h"
#include "framework/ILateUpdatable.h"
#include "framework/IUpdatable.h"

namespace UpdateSystem {

class UpdateManager {
public:
    // Order of the passes' frame hooks within their phases (FramePhase::UpdateEarly, FixedEarly,
    // LateEarly): after the micro-routine runners, which use lower orders.
    static constexpr int kHookOrder = 100;

    // Installs the three passes in the current runtime. Run from the start-up hook; any use of the
    // dispatcher runs it too, and running it again does nothing.
    static void Init();

    static void StartUpdate(IUpdatable* element);
    static void StopUpdate(IUpdatable* element);
    static void StartFixedUpdate(IFixedUpdatable* element);
    static void StopFixedUpdate(IFixedUpdatable* element);
    static void StartLateUpdate(ILateUpdatable* element);
    static void StopLateUpdate(ILateUpdatable* element);

    // One pass each; the frame hooks call these (public so that benchmarks time the same path).
    static void RunUpdatePass();
    static void RunFixedUpdatePass();
    static void RunLateUpdatePass();

    // Members of the active sets (as of the last pass), for diagnostics.
    static size_t UpdateCount();
    static size_t FixedUpdateCount();
    static size_t LateUpdateCount();

    struct State;
};

}  // namespace UpdateSystem

#include "framework/FPSCounter.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Utility {
namespace {
struct FpsState {
    int CurrentFPS = 0;
};
}  // namespace

int FPSCounter::CurrentFPS() {
    return engine::Runtime::Current().State<FpsState>().CurrentFPS;
}

void FPSCounter::OnEnable() {
    _isEnabled = true;
    if (_updateRunning) return;
    _updateRunning = true;
    _hook =
        engine::Runtime::Current().AddHook(engine::FramePhase::UpdateEarly, kHookOrder, [this] { Step(); });
}

void FPSCounter::OnDisable() {
    // The routine notices at its next step.
    _isEnabled = false;
}

void FPSCounter::OnDestroy() {
    EndRoutine();
}

void FPSCounter::EndRoutine() {
    if (_hook != 0) engine::Runtime::Current().RemoveHook(_hook);
    _hook = 0;
    _updateRunning = false;
}

void FPSCounter::Step() {
    if (!_isEnabled) {
        EndRoutine();
        return;
    }
    // Real time, not scaled: a paused game still renders frames. A zero-length frame keeps the last
    // sample instead of dividing by zero.
    float dt = engine::Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    engine::Runtime::Current().State<FpsState>().CurrentFPS = static_cast<int>(std::min(1.0f / dt, 1.0e6f));
}

}  // namespace Utility

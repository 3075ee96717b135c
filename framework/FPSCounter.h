#pragma once
// Samples the frame rate every frame while enabled: CurrentFPS = 1 / real frame time, truncated.
#include "engine/core/Component.h"

namespace Utility {

class FPSCounter : public engine::Component {
public:
    // Order of the sampling hook in FramePhase::UpdateEarly, with the per-frame micro-routines.
    static constexpr int kHookOrder = 0;

    static int CurrentFPS();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Step();
    void EndRoutine();

    bool _isEnabled = false;
    bool _updateRunning = false;
    int _hook = 0;
};

}  // namespace Utility

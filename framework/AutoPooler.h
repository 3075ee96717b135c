#pragma once
// A pooler that also takes back, every MoveBackToPoolEachX seconds of fixed-step time, the elements in
// use that report IsAvailable (effects whose particles have died out). The sweep starts with the
// component and ends for good the first step it finds the pooler inactive, disabled or destroyed.
#include <vector>

#include "framework/GenericPooler.h"

namespace Pooling {

class AutoPooler : public GenericPooler {
public:
    // Order of the sweep's hook in FramePhase::FixedEarly, with the fixed micro-routines.
    static constexpr int kSweepHookOrder = 0;

    float MoveBackToPoolEachX = 5.0f;

    // Decommissions every element in use that reports IsAvailable; errors are logged, not thrown.
    void CheckAndReturn();
    bool IsSweeping() const { return _sweepHook != 0; }

    void Start() override;
    void OnDestroy() override;

protected:
    void RegisterForExtensions() override;

private:
    void SweepStep();
    void EndSweep();

    float _timer = 0.0f;
    std::vector<IGenericPoolElement*> _cache;
    int _sweepHook = 0;
};

}  // namespace Pooling

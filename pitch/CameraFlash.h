#pragma once
// A camera flash in the stands: a glint that scales up to its target size and back down to nothing.
// Takes per-frame work only while it plays; a renderer on its object is switched off between
// flashes, so a stand's idle glints cost no draws.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/IUpdatable.h"

namespace Effects {

class CameraFlash : public engine::Component, public UpdateSystem::IUpdatable {
public:
    static constexpr float Tolerance = 1e-4f;

    // Template set-up.
    void SetTargetScale(engine::Vector3 scale) { _targetScale = scale; }
    void SetDurations(float scaleUp, float scaleDown);

    void Init();
    void Launch();
    bool Playing() const { return _playing; }
    bool ScalingTowardsTarget() const { return _scalingTowardsTarget; }

    void OnSystemUpdate(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopUpdating();
    void ShowGlint(bool show);

    engine::Vector3 _targetScale{10, 10, 0};
    float _scaleUpDuration = 0.2f;
    float _scaleDownDuration = 0.2f;
    bool _scalingTowardsTarget = true;
    bool _playing = false;
    float _scaleUpSpeed = 0.0f;
    float _scaleDownSpeed = 0.0f;
    bool _registered = false;
};

}  // namespace Effects

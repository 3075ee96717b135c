/*
 * Ties the spinning to the component being enabled: enabling starts it, disabling stops it and
 * puts the stored rotation back.
 */
#pragma once
// A decorative arrow beside the preview that spins a full turn now and then.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace Previews {

class MainMenuPreviewArrow : public engine::Component {
public:
    float _periodMin = 4.0f;
    float _periodMax = 8.0f;
    // Degrees per second, not a duration, since the tween is speed-based.
    float _rotSpeed = 270.0f;
    engine::Ease _rotEase = engine::Ease::Linear;

    void StartFlow();
    void StopFlow();
    void ResetToInitial();

    void Awake() override;
    void OnEnable() override { StartFlow(); }
    void OnDisable() override {
        // Stopped first: a live tween would overwrite the restored rotation.
        StopFlow();
        ResetToInitial();
    }

private:
    engine::Routine Flow();

    engine::RoutineHandle _flowCor;
    engine::TweenHandle _rotTw;
    engine::Quaternion _initialRot;
};

}  // namespace Previews

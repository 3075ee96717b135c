#pragma once
// Tuning of the ball. "Powerful" values are used for shots, the others for passes and rebounds.
// Curves are evaluated at the fraction of the leg covered (0..1).
#include "content/ConfigAsset.h"
#include "engine/core/AnimationCurve.h"

namespace Configs {

class BallConfig final : public ConfigAsset {
public:
    PD_CONFIG_KIND(BallConfig)
    float Speed = 80.0f;
    float PowerfulSpeed = 80.0f;
    // Factors on the start speed; they should end at 1, since each bounce multiplies by the end value.
    engine::AnimationCurve SpeedCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve PowerfulSpeedCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve MoveToTargetPosYCurve = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve PowerfulMoveToTargetPosYCurve = engine::AnimationCurve::Constant(0, 1, 0);
    // Height over the leg length; ending at 0 brings the ball down to the ground.
    engine::AnimationCurve MoveInDirectionPosYCurve = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve PowerfulMoveInDirectionPosYCurve = engine::AnimationCurve::Constant(0, 1, 0);
    float Bounciness = 0.8f;
    float DirectRotationSpeed = 100.0f;  // deg per unit travelled
    float LateralRotationSpeed = 40.0f;  // deg per unit travelled
    float ResetTime = 1.5f;              // s
};

}  // namespace Configs

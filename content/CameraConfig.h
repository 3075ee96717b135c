#pragma once
// Tuning of the game camera. The _GoalScored values apply after a goal.
#include "content/ConfigAsset.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace Configs {

class CameraConfig final : public ConfigAsset {
public:
    PD_CONFIG_KIND(CameraConfig)
    float FollowSpeed = 20.0f;
    // Evaluated at the z distance between camera and target, so its keys run in world units.
    engine::AnimationCurve FollowSpeedCurveFromDistance = engine::AnimationCurve::Constant(0, 1, 1);
    float RotationSpeed = 20.0f;
    engine::Vector3 Offset = {0, 20, 0};
    engine::Vector3 LookOffset = {0, 0, 100};
    float RotationSpeed_GoalScored = 1.0f;
    engine::Vector3 Offset_GoalScored = {3, 27.7f, -3.4f};
    engine::Vector3 LookOffset_GoalScored = {0, -52.1f, 135.3f};
    float MaxZOffset = -100.0f;
};

}  // namespace Configs

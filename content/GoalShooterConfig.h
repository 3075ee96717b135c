#pragma once
// The attacker who shoots. With the rotating variant the circling ball is the aim.
#include "content/ConfigAsset.h"

namespace Configs {

class GoalShooterConfig : public ConfigAsset {};

class GoalShooterNonMovingConfig final : public GoalShooterConfig {
public:
    PD_CONFIG_KIND(GoalShooterNonMovingConfig)
};

class GoalShooterRotatingConfig final : public GoalShooterConfig {
public:
    PD_CONFIG_KIND(GoalShooterRotatingConfig)
    float BallRotateSpeed = 60.0f;
    float AngleLimit = 360.0f;
    bool Clockwize = false;
};

}  // namespace Configs

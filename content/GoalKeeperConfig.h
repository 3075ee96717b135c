#pragma once
#include "content/ConfigAsset.h"
#include "content/DefenderConfig.h"

namespace Configs {

class GoalKeeperConfig : public ConfigAsset {};

// Back and forth along the world x axis, between start x minus and plus the shift.
class GoalKeeperMovingConfig final : public GoalKeeperConfig {
public:
    PD_CONFIG_KIND(GoalKeeperMovingConfig)
    float MovingShiftFromCenter = 5.0f;
    float MovingSpeed = 4.0f;
};

class GoalKeeperNonMovingConfig final : public GoalKeeperConfig {
public:
    PD_CONFIG_KIND(GoalKeeperNonMovingConfig)
};

// The same dodge as DefenderPenaltyMovingConfig.
class GoalKeeperPenaltyMovingConfig final : public GoalKeeperConfig {
public:
    PD_CONFIG_KIND(GoalKeeperPenaltyMovingConfig)
    bool UseLocalDirections = false;
    PenaltyMovingSide StartSide = PenaltyMovingSide::Random;
    bool OneByOneSide = false;
    float MovingShiftFromCenter = 5.0f;
    float MovingSpeedFromCenter = 16.0f;
    float MovingSpeedToCenter = 8.0f;
    float CenterTime = 0.5f;
    float EdgeTime = 0.5f;
};

}  // namespace Configs

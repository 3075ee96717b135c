#pragma once
// How a defender moves while its stage runs. A defender without a config keeps its place (and
// still stops the ball).
#include <cstdint>

#include "content/ConfigAsset.h"

namespace Configs {

// Side of the first dodge. Right starts at the second dodge point, Left at the first.
enum class PenaltyMovingSide : std::int32_t { Random = 0, Left = 1, Right = 2 };

class DefenderConfig : public ConfigAsset {};

// A looping walk along the defender's path points (at least two).
class DefenderMoveByPathConfig final : public DefenderConfig {
public:
    PD_CONFIG_KIND(DefenderMoveByPathConfig)
    float Speed = 5.0f;
};

// A run at the tackle point in front of the stage's passer (in the shot stage: the shooter).
class DefenderMoveToAttackerConfig final : public DefenderConfig {
public:
    PD_CONFIG_KIND(DefenderMoveToAttackerConfig)
    float Speed = 5.0f;
    // Seconds the defender holds its ground after its stage starts before it runs (0: at once).
    float WaitTime = 0.0f;
};

// Dodges from a centre to two side points and back.
class DefenderPenaltyMovingConfig final : public DefenderConfig {
public:
    PD_CONFIG_KIND(DefenderPenaltyMovingConfig)
    bool UseLocalDirections = false;  // true: the player's own right; false: the world's -x
    PenaltyMovingSide StartSide = PenaltyMovingSide::Random;
    bool OneByOneSide = false;
    float MovingShiftFromCenter = 5.0f;
    float MovingSpeedFromCenter = 16.0f;
    float MovingSpeedToCenter = 8.0f;
    float CenterTime = 0.5f;
    float EdgeTime = 0.5f;
};

}  // namespace Configs

#pragma once
// What the attacker holding the ball does while the player aims.
#include "content/ConfigAsset.h"

namespace Configs {

class PassingAttackerConfig : public ConfigAsset {};

// The ball rests at the passer's ball place.
class PassingAttackerNonMovingConfig final : public PassingAttackerConfig {
public:
    PD_CONFIG_KIND(PassingAttackerNonMovingConfig)
};

// The ball place circles the passer: endlessly at 360 degrees or more, else back and forth within
// half the angle on each side of its start direction.
class PassingAttackerRotatingConfig final : public PassingAttackerConfig {
public:
    PD_CONFIG_KIND(PassingAttackerRotatingConfig)
    float BallRotateSpeed = 60.0f;  // deg/s
    float AngleLimit = 360.0f;      // deg
    bool Clockwize = false;         // true: clockwise seen from above
};

}  // namespace Configs

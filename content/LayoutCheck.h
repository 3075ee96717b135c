#pragma once
// Warnings about where a level's players stand: someone in the way of a pass or of the shot (a
// ball touching an attacker outside its stage fails the stage; a standing defender stops it), a
// shot line that misses the goal mouth, players on top of each other. A pass flies straight from
// passer to receiver and a shot along the shooter's facing, so straight lines are checked.
//
// The pitch geometry assumed: a player stops a ball that passes within 2 units of him, and the goal
// mouth is 14 units wide, centred on the goal's position.
#include <string>
#include <vector>

#include "content/LevelConfig.h"

namespace Configs {

struct LayoutWarning {
    std::string Pointer;
    std::string Reason;
};

struct LayoutAssumptions {
    float PlayerClearance = 2.0f;
    float GoalMouthHalfWidth = 7.0f;
    float MinPlayerSpacing = 1.5f;
};

std::vector<LayoutWarning> CheckLayout(const LevelConfig& level, const LayoutAssumptions& assume = {});

}  // namespace Configs

/*
 * Tests whether a stored stage names both its players and has both its configs; the defender list
 * takes no part, so it may be empty.
 */
#include "content/GameFlowStageData.h"

namespace Configs {

bool GameFlowStageData::IsValid() const {
    return !Footballers::IsMissingGuid(PassingAttackerGUID) &&
           !Footballers::IsMissingGuid(ReceivingAttackerGUID) && PassingAttackerConfig &&
           ReceivingAttackerConfig;
}

bool GameFlowStageShotOnGoalData::IsValid() const {
    return !Footballers::IsMissingGuid(ShootingAttackerGUID) && !Footballers::IsMissingGuid(GoalKeeperGUID) &&
           GoalShooterConfig && GoalKeeperConfig;
}

}  // namespace Configs

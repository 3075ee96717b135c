#pragma once
// The stages of a level as stored: players by GUID, configs by shared reference.
#include <memory>
#include <string>
#include <vector>

#include "content/DefenderConfig.h"
#include "content/FootballerInfo.h"
#include "content/GoalKeeperConfig.h"
#include "content/GoalShooterConfig.h"
#include "content/PassingAttackerConfig.h"
#include "content/ReceivingAttackerConfig.h"

namespace Configs {

struct GameFlowStageDefenderData {
    std::string DefenderGUID;
    std::shared_ptr<const DefenderConfig> Config;  // none: the defender keeps its place
};

// One passing stage.
struct GameFlowStageData {
    std::string PassingAttackerGUID;
    std::shared_ptr<const Configs::PassingAttackerConfig> PassingAttackerConfig;
    std::string ReceivingAttackerGUID;
    std::shared_ptr<const Configs::ReceivingAttackerConfig> ReceivingAttackerConfig;
    std::vector<GameFlowStageDefenderData> DefenderConfigs;

    // Both GUIDs name someone (not empty, not "unknown") and both configs are present. Whether the
    // GUIDs resolve is checked when the level loads.
    bool IsValid() const;
};

// The final stage.
struct GameFlowStageShotOnGoalData {
    std::string ShootingAttackerGUID;
    std::shared_ptr<const Configs::GoalShooterConfig> GoalShooterConfig;
    std::string GoalKeeperGUID;
    std::shared_ptr<const Configs::GoalKeeperConfig> GoalKeeperConfig;
    std::vector<GameFlowStageDefenderData> DefenderConfigs;

    bool IsValid() const;
};

}  // namespace Configs

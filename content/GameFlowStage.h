#pragma once
// The stages of a loaded level: the same as the stored form, with live players instead of GUIDs.
// Rebuilt each time a level loads.
//
// The live player types belong to the match. The records are templates over them so that this
// layer needs only their names; `GameFlowStage` and its kin are the match's instantiations. A player
// type derives from engine::Object and exposes `FootballerInfo()` (something with a `GUID`), or
// provides `GuidOf(const Player&)` next to it.
#include <memory>
#include <string>
#include <vector>

#include "content/FootballerInfo.h"
#include "content/GameFlowStageData.h"
#include "engine/core/Object.h"

namespace Footballers {
class Attacker;
class Defender;
class GoalKeeper;
}  // namespace Footballers

namespace Configs {

template <class Player>
std::string GuidOf(const Player& player) {
    return std::string(player.FootballerInfo().GUID);
}

// The player's GUID, or "unknown" for a missing or destroyed one.
template <class Player>
std::string GuidOrUnknown(const engine::Ref<Player>& player) {
    if (const Player* p = player.get()) return GuidOf(*p);
    return std::string(Footballers::kUnknownGuid);
}

template <class TDefender>
struct BasicGameFlowStageDefender {
    engine::Ref<TDefender> Defender;
    std::shared_ptr<const DefenderConfig> Config;

    GameFlowStageDefenderData ToData() const { return {GuidOrUnknown(Defender), Config}; }
};

template <class TDefender>
std::vector<GameFlowStageDefenderData> ToDefenderData(
    const std::vector<BasicGameFlowStageDefender<TDefender>>& defenders) {
    std::vector<GameFlowStageDefenderData> out;
    out.reserve(defenders.size());
    for (const auto& d : defenders)
        out.push_back(d.ToData());
    return out;
}

template <class TAttacker, class TDefender>
struct BasicGameFlowStage {
    engine::Ref<TAttacker> PassingAttacker;
    std::shared_ptr<const Configs::PassingAttackerConfig> PassingAttackerConfig;
    engine::Ref<TAttacker> ReceivingAttacker;
    std::shared_ptr<const Configs::ReceivingAttackerConfig> ReceivingAttackerConfig;
    std::vector<BasicGameFlowStageDefender<TDefender>> DefenderConfigs;

    bool IsFilled() const {
        return PassingAttacker && PassingAttackerConfig && ReceivingAttacker && ReceivingAttackerConfig;
    }

    GameFlowStageData ToGameFlowStageData() const {
        return {GuidOrUnknown(PassingAttacker), PassingAttackerConfig, GuidOrUnknown(ReceivingAttacker),
                ReceivingAttackerConfig, ToDefenderData(DefenderConfigs)};
    }
};

template <class TAttacker, class TDefender, class TGoalKeeper>
struct BasicGameFlowStageShotOnGoal {
    engine::Ref<TAttacker> ShootingAttacker;
    std::shared_ptr<const Configs::GoalShooterConfig> GoalShooterConfig;
    engine::Ref<TGoalKeeper> GoalKeeper;
    std::shared_ptr<const Configs::GoalKeeperConfig> GoalKeeperConfig;
    std::vector<BasicGameFlowStageDefender<TDefender>> DefenderConfigs;

    bool IsFilled() const { return ShootingAttacker && GoalShooterConfig && GoalKeeper && GoalKeeperConfig; }

    GameFlowStageShotOnGoalData ToGameFlowStageShotOnGoalData() const {
        return {GuidOrUnknown(ShootingAttacker), GoalShooterConfig, GuidOrUnknown(GoalKeeper),
                GoalKeeperConfig, ToDefenderData(DefenderConfigs)};
    }
};

using GameFlowStageDefender = BasicGameFlowStageDefender<Footballers::Defender>;
using GameFlowStage = BasicGameFlowStage<Footballers::Attacker, Footballers::Defender>;
using GameFlowStageShotOnGoal =
    BasicGameFlowStageShotOnGoal<Footballers::Attacker, Footballers::Defender, Footballers::GoalKeeper>;

}  // namespace Configs

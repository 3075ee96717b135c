#pragma once
// One level as stored. Loaded once and shared read-only (std::shared_ptr<const LevelConfig>).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/FieldData.h"
#include "content/FootballerData.h"
#include "content/GameFlowStageData.h"
#include "content/GoalData.h"
#include "content/StarData.h"

namespace Configs {

class LevelConfig {
public:
    // The checks of IsValid, in the order they are made; the first failing one is reported.
    enum class ValidityCheck {
        Passed = 0,
        PatternName,
        Attackers,
        PassingStages,
        ShotOnGoalStage,
        PassingStageValid,
        ShotOnGoalStageValid,
    };

    // The asset's name (the file name without ".json") and an optional designer label; the game
    // reads neither.
    std::string Name;
    std::string Title;

    float LevelDuration = 30.0f;
    FieldData Field;
    std::optional<GoalData> Goal;
    std::vector<AttackerData> Attackers;
    std::vector<DefenderData> Defenders;
    std::optional<GoalKeeperData> GoalKeeper;
    std::vector<StarData> Stars;
    std::vector<GameFlowStageData> GameFlowStagesData;
    std::optional<GameFlowStageShotOnGoalData> ShotOnGoalStageData;

    std::int64_t SoftCurrencyReward() const { return _softCurrencyReward; }
    bool HasSkinReward() const { return _hasSkinReward; }
    bool UpdateAssetsInsideEditor() const { return _updateAssetsInsideEditor; }
    void SetSoftCurrencyReward(std::int64_t value) { _softCurrencyReward = value; }
    void SetHasSkinReward(bool value) { _hasSkinReward = value; }
    void SetUpdateAssetsInsideEditor(bool value) { _updateAssetsInsideEditor = value; }

    // Pattern name set, attackers present, at least one passing stage, a shot stage, every passing
    // stage valid, the shot stage valid; tested in that order, stopping at the first failure. It does
    // not look at the goal or at GUID resolution: loading checks those.
    bool IsValid() const { return FirstFailedCheck() == ValidityCheck::Passed; }
    ValidityCheck FirstFailedCheck() const;

    // A level whose file could not be loaded keeps its place in the level list (level indices key
    // the player's progress) but is empty, not valid, and says why.
    bool IsRefused() const { return !_refusedReason.empty(); }
    const std::string& RefusedReason() const { return _refusedReason; }
    void SetRefused(std::string reason) { _refusedReason = std::move(reason); }

private:
    bool _updateAssetsInsideEditor = false;
    std::int64_t _softCurrencyReward = 200;
    bool _hasSkinReward = false;
    std::string _refusedReason;
};

const char* ToString(LevelConfig::ValidityCheck check);

}  // namespace Configs
